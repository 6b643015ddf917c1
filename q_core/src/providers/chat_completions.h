// The OpenAI-compatible chat client: one chat completions request with the
// request text and an optional system text, and the answer text and token
// usage read from the reply. No streaming, no conversation state.
#pragma once

#include "platform/secret_bytes.h"
#include "providers/post_outcome.h"
#include "providers/provider.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// The send of the five OpenAI-compatible presets, with the preset's own
// credential headers. Blocking; call it outside the store's locks.
SendOutcome chat_completions(const Provider& preset, std::string_view credential,
                             std::string_view address, std::string_view model,
                             std::string_view request, std::string_view system);
// The same with a body chat_completions_body built.
SendOutcome post_chat_completions(const Provider& preset, std::string_view credential,
                                  std::string_view address, const SecretText& body);

// The address with "/chat/completions" added where it is still missing:
// "…/v1" and "…/openai" take it alone, anything else "/v1/chat/completions".
std::string chat_completions_url(std::string_view address);

// {"messages":[…],"model":…,"stream":false}, the system message first and
// only when there is a system text.
SecretText chat_completions_body(std::string_view model, std::string_view request,
                                 std::string_view system);

// The answer of a 200 reply, or why there is none.
Result<ChatAnswer> read_chat_completions_answer(const HttpReply& reply);

// The detail sentence of a reply whose status is not 200.
std::string chat_completions_status_text(std::uint32_t status);

}  // namespace quillet
