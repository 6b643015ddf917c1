// The steps both chat clients share: refusing to send without a credential
// to anything but a local model server, and one exchange whose reply the
// client reads in its own way.
#pragma once

#include "platform/secret_bytes.h"
#include "providers/post_json.h"
#include "providers/provider.h"

#include <string_view>

namespace quillet {

// notConnected, nothing sent: there is no credential for a remote address.
SendOutcome without_credential();

using AnswerReader = Result<ChatAnswer> (*)(const HttpReply& reply);

// Posts the body and reads a reply with `read`; a refusal of post_json comes
// back as it is, with its may_have_arrived.
SendOutcome exchange_chat(std::string_view url, const HeaderList& headers, const SecretText& body,
                          AnswerReader read);

}  // namespace quillet
