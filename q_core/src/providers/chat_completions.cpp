/*
 * Builds a chat completions request, posts it and turns the reply into an answer or a refusal.
 * chat_completions makes the body and passes it to post_chat_completions, which checks the
 * credential, completes the address and takes the headers from the preset. exchange_chat does the
 * sending and calls read_chat_completions_answer, which describes this API's reply to the shared
 * reader in an AnswerShape. Differences between presets enter only through the preset's headers
 * and the address.
 */
#include "providers/chat_completions.h"

#include "providers/chat_exchange.h"
#include "providers/provider_json.h"

#include <nlohmann/json.hpp>

namespace quillet {
namespace {

constexpr std::string_view kEndpoint = "/chat/completions";

// choices[0].message.content: a string, even an empty one, or parts whose
// "text" strings are joined.
std::optional<std::string> answer_text(const nlohmann::json& reply) {
  // Invalid JSON arrives as a discarded value and fails this test too. Each level below is checked
  // the same way, so an odd reply gives nullopt instead of an exception.
  if (!reply.is_object()) return std::nullopt;
  const auto choices = reply.find("choices");
  // The emptiness test must come before front(), which is undefined on an empty array.
  if (choices == reply.end() || !choices->is_array() || choices->empty()) return std::nullopt;
  const nlohmann::json& first = choices->front();
  if (!first.is_object()) return std::nullopt;
  const auto message = first.find("message");
  if (message == first.end() || !message->is_object()) return std::nullopt;
  const auto content = message->find("content");
  if (content == message->end()) return std::nullopt;
  // Returned even when empty, whereas parts that join to nothing count as malformed further down.
  if (content->is_string()) return content->get<std::string>();
  if (!content->is_array()) return std::nullopt;
  std::string joined;
  for (const nlohmann::json& part : *content) {
    // Parts are judged by their "text" alone, whatever their "type" says; those without a text
    // string are skipped.
    if (!part.is_object()) continue;
    const auto text = part.find("text");
    if (text != part.end() && text->is_string()) joined += text->get_ref<const std::string&>();
  }
  if (joined.empty()) return std::nullopt;
  return joined;
}

}  // namespace

// "host" becomes "host/v1/chat/completions", "host/v1/" becomes "host/v1/chat/completions" and
// "host/openai" becomes "host/openai/chat/completions". A full endpoint stays as it is, and an
// empty address gives the bare path.
std::string chat_completions_url(std::string_view address) {
  while (address.ends_with('/')) address.remove_suffix(1);
  if (address.empty()) return "/v1/chat/completions";
  if (address.ends_with(kEndpoint)) return std::string(address);
  // These endings already name the API's base, so another "/v1" would lead to a wrong path.
  if (address.ends_with("/v1") || address.ends_with("/openai"))
    return std::string(address) + std::string(kEndpoint);
  return std::string(address) + "/v1" + std::string(kEndpoint);
}

// The order of the messages is kept in the array, so the system text must be pushed before the
// request. The object's keys are sorted whatever the order of assignment.
SecretText chat_completions_body(std::string_view model, std::string_view request,
                                 std::string_view system) {
  nlohmann::json messages = nlohmann::json::array();
  if (!system.empty()) messages.push_back(text_message("system", system));
  messages.push_back(text_message("user", request));
  nlohmann::json body = nlohmann::json::object();
  body["messages"] = std::move(messages);
  body["model"] = model;
  // The reply is parsed as one JSON document, which a streamed answer would not be.
  body["stream"] = false;
  return compact_json(body);
}

// Only 5xx is handled as a range. Other 4xx codes fall through to the last line: 422 gives "the
// provider answered 422", while 503 is called the provider's own error.
std::string chat_completions_status_text(std::uint32_t status) {
  switch (status) {
    case 400: return "the provider did not accept the request";
    case 401:
    case 403: return "the provider refused the credential";
    case 404: return "there is nothing at that address; check the model and the URL";
    case 413: return "the provider says the text is too long";
    case 429: return "the provider is rate-limiting; try again shortly";
    default: break;
  }
  if (status >= 500 && status <= 599)
    return "the provider had an error of its own (" + std::to_string(status) + ")";
  return "the provider answered " + std::to_string(status);
}

// Differs from the messages client only in its shape: other sentences, another place for the text
// and other names for the two token counts.
Result<ChatAnswer> read_chat_completions_answer(const HttpReply& reply) {
  static constexpr AnswerShape kShape{.status_text = chat_completions_status_text,
                                      .answer_text = answer_text,
                                      .malformed_detail = "the provider's answer was not the shape it promises",
                                      .request_tokens_key = "prompt_tokens",
                                      .answer_tokens_key = "completion_tokens"};
  return read_chat_answer(reply, kShape);
}

SendOutcome chat_completions(const Provider& preset, std::string_view credential,
                             std::string_view address, std::string_view model,
                             std::string_view request, std::string_view system) {
  return post_chat_completions(preset, credential, address,
                               chat_completions_body(model, request, system));
}

SendOutcome post_chat_completions(const Provider& preset, std::string_view credential,
                                  std::string_view address, const SecretText& body) {
  // Turned away before any request is made, so the outcome can say for certain that nothing
  // arrived. A loopback address passes without a credential.
  if (credential.empty() && !is_loopback_address(address)) return without_credential();
  return exchange_chat(chat_completions_url(address), preset.auth_headers(credential), body,
                       read_chat_completions_answer);
}

}  // namespace quillet
