/*
 * Builds a messages request, posts it and turns the reply into an answer or a refusal.
 * anthropic_messages makes the body and hands it to post_anthropic_messages, which checks the
 * credential, completes the address and leaves the sending to exchange_chat. The reply comes back
 * through read_messages_answer, which gives the shared reader this API's field names and functions
 * in an AnswerShape. No state is kept between calls.
 */
#include "providers/anthropic_messages.h"

#include "providers/chat_exchange.h"
#include "providers/provider_json.h"
#include "text/trim.h"

#include <nlohmann/json.hpp>

namespace quillet {
namespace {

constexpr std::string_view kEndpoint = "/v1/messages";
constexpr std::uint32_t kMaxTokens = 4096;

// The "text" of every block of type "text", joined; nothing when there is none.
std::optional<std::string> messages_answer_text(const nlohmann::json& reply) {
  // A body that was not valid JSON arrives as a discarded value, which is no object, so it ends
  // here as well.
  if (!reply.is_object()) return std::nullopt;
  const auto content = reply.find("content");
  if (content == reply.end() || !content->is_array()) return std::nullopt;
  std::string joined;
  for (const nlohmann::json& block : *content) {
    if (!block.is_object()) continue;
    const auto type = block.find("type");
    const auto text = block.find("text");
    // Blocks of other types are skipped rather than refused. Texts are joined with nothing between
    // them: "Hel" and "lo" give "Hello".
    if (type != block.end() && *type == "text" && text != block.end() && text->is_string())
      joined += text->get_ref<const std::string&>();
  }
  // Text blocks that are all empty count as no answer, so the caller reports the reply as
  // malformed.
  if (joined.empty()) return std::nullopt;
  return joined;
}

}  // namespace

HeaderList anthropic_headers(std::string_view credential) {
  HeaderList headers;
  headers.push_back({"x-api-key", SecretText(credential)});
  headers.push_back({"anthropic-version", SecretText("2023-06-01")});
  return headers;
}

// "host", "host/v1/" and "host/v1/messages" all become "host/v1/messages". White space goes first,
// since a trailing blank would hide the slashes and endings tested below.
std::string messages_url(std::string_view address) {
  address = trim_white_space(address);
  while (address.ends_with('/')) address.remove_suffix(1);
  // An address of nothing but blanks and slashes leaves the bare path, without a host.
  if (address.empty()) return std::string(kEndpoint);
  if (address.ends_with(kEndpoint)) return std::string(address);
  if (address.ends_with("/v1")) return std::string(address) + "/messages";
  return std::string(address) + std::string(kEndpoint);
}

// The JSON object sorts its keys, so the order of the assignments here does not show in the body.
// The system text is a member of its own, not a message as in chat completions.
SecretText anthropic_messages_body(std::string_view model, std::string_view request,
                                   std::string_view system) {
  nlohmann::json messages = nlohmann::json::array();
  messages.push_back(text_message("user", request));
  nlohmann::json body = nlohmann::json::object();
  body["max_tokens"] = kMaxTokens;
  body["messages"] = std::move(messages);
  body["model"] = model;
  if (!system.empty()) body["system"] = system;
  return compact_json(body);
}

// Statuses with a sentence of their own come first, then the ranges: 418 gives "the provider
// refused the request (418)", 503 the provider's own error, and 302 just "the provider answered
// 302".
std::string messages_status_text(std::uint32_t status) {
  switch (status) {
    case 401:
    case 403: return "the provider refused the credential";
    case 404: return "that model or address was not found at this provider";
    case 413: return "the provider says the request is too large";
    case 429: return "the provider is rate-limiting this key";
    default: break;
  }
  const std::string number = std::to_string(status);
  if (status >= 400 && status <= 499) return "the provider refused the request (" + number + ")";
  if (status >= 500 && status <= 599) return "the provider had an error of its own (" + number + ")";
  return "the provider answered " + number;
}

// The shape holds only function pointers and literals, so one constant serves every call and
// thread.
Result<ChatAnswer> read_messages_answer(const HttpReply& reply) {
  static constexpr AnswerShape kShape{.status_text = messages_status_text,
                                      .answer_text = messages_answer_text,
                                      .malformed_detail = "the provider's answer was not in a shape this build reads",
                                      .request_tokens_key = "input_tokens",
                                      .answer_tokens_key = "output_tokens"};
  return read_chat_answer(reply, kShape);
}

SendOutcome anthropic_messages(std::string_view credential, std::string_view address,
                               std::string_view model, std::string_view request,
                               std::string_view system) {
  return post_anthropic_messages(credential, address,
                                 anthropic_messages_body(model, request, system));
}

SendOutcome post_anthropic_messages(std::string_view credential, std::string_view address,
                                    const SecretText& body) {
  // Checked before anything is sent. A loopback address may go without a credential, as a model
  // server on the same machine often needs none.
  if (credential.empty() && !is_loopback_address(address)) return without_credential();
  return exchange_chat(messages_url(address), anthropic_headers(credential), body,
                       read_messages_answer);
}

}  // namespace quillet
