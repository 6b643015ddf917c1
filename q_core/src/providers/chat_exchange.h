// The steps both chat clients share: refusing to send without a credential
// to anything but a local model server, and one exchange whose reply the
// client reads in its own way.
#pragma once

#include "platform/secret_bytes.h"
#include "providers/post_json.h"
#include "providers/provider.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// notConnected, nothing sent: there is no credential for a remote address.
SendOutcome without_credential();

using AnswerReader = Result<ChatAnswer> (*)(const HttpReply& reply);

// Where one API keeps its answer in a reply, and what its client says when
// it does not.
struct AnswerShape {
  std::string (*status_text)(std::uint32_t status);
  // The answer text of a parsed 200 reply; nothing when it is malformed.
  std::optional<std::string> (*answer_text)(const nlohmann::json& reply);
  std::string_view malformed_detail;
  std::string_view request_tokens_key;  // the two members of "usage"
  std::string_view answer_tokens_key;
};

// badStatus for anything but 200, unreadable for a malformed answer, else
// the answer with its usage.
Result<ChatAnswer> read_chat_answer(const HttpReply& reply, const AnswerShape& shape);

// Posts the body and reads a reply with `read`; a refusal of post_json comes
// back as it is, with its may_have_arrived.
SendOutcome exchange_chat(std::string_view url, const HeaderList& headers, const SecretText& body,
                          AnswerReader read);

}  // namespace quillet
