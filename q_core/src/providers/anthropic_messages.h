// The Anthropic messages client: one messages request with the request text
// and an optional system text, and the answer text and token usage read from
// the reply's text blocks. No streaming, no conversation state.
#pragma once

#include "platform/secret_bytes.h"
#include "providers/post_outcome.h"
#include "providers/provider.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// The send of the Anthropic preset. Blocking; call it outside the store's locks.
SendOutcome anthropic_messages(std::string_view credential, std::string_view address,
                               std::string_view model, std::string_view request,
                               std::string_view system);
// The same with a body anthropic_messages_body built.
SendOutcome post_anthropic_messages(std::string_view credential, std::string_view address,
                                    const SecretText& body);

// "x-api-key" with the credential (left out when empty), then
// "anthropic-version".
HeaderList anthropic_headers(std::string_view credential);

// The address trimmed, with "/v1/messages" added where it is still missing.
std::string messages_url(std::string_view address);

// {"max_tokens":4096,"messages":[…],"model":…} and "system" beside them only
// when there is a system text.
SecretText anthropic_messages_body(std::string_view model, std::string_view request,
                                   std::string_view system);

// The answer of a 200 reply, or why there is none.
Result<ChatAnswer> read_messages_answer(const HttpReply& reply);

// The detail sentence of a reply whose status is not 200.
std::string messages_status_text(std::uint32_t status);

}  // namespace quillet
