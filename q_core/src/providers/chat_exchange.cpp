/*
 * Carries one exchange from post to answer. exchange_chat sends the body and hands the reply to
 * the client's reader, which calls read_chat_answer with its own AnswerShape, so this code needs
 * no knowledge of either API.
 */
#include "providers/chat_exchange.h"

#include "providers/provider_json.h"

#include <nlohmann/json.hpp>

namespace quillet {

// The false says that nothing can have reached the provider, as no request was made.
SendOutcome without_credential() {
  return {std::unexpected(network_refused(network_refusal::NotConnected{},
                                          "this provider has no credential in this run")),
          false};
}

SendOutcome exchange_chat(std::string_view url, const HeaderList& headers, const SecretText& body,
                          AnswerReader read) {
  PostOutcome posted = post_json(url, headers, body.view());
  if (!posted.result) return {std::unexpected(std::move(posted.result.error())), posted.may_have_arrived};
  // may_have_arrived is passed on even when the reader refuses the reply, for the request was sent
  // all the same.
  return {read(*posted.result), posted.may_have_arrived};
}

Result<ChatAnswer> read_chat_answer(const HttpReply& reply, const AnswerShape& shape) {
  // Tested before parsing, so an error page that is not JSON is still reported by its status.
  if (reply.status != 200)
    return fail(network_refused(network_refusal::BadStatus{reply.status}, shape.status_text(reply.status)));
  // The false turns exceptions off: bad JSON gives a discarded value, which both clients'
  // answer_text functions turn down as no object.
  const nlohmann::json parsed = nlohmann::json::parse(reply.body, nullptr, false);
  std::optional<std::string> text = shape.answer_text(parsed);
  if (!text)
    return fail(network_refused(network_refusal::Unreadable{}, std::string(shape.malformed_detail)));
  return ChatAnswer{.text = std::move(*text),
                    .request_tokens = usage_count(parsed, shape.request_tokens_key),
                    .answer_tokens = usage_count(parsed, shape.answer_tokens_key)};
}

}  // namespace quillet
