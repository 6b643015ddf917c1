#include "providers/chat_exchange.h"

namespace quillet {

SendOutcome without_credential() {
  return {std::unexpected(network_refused(network_refusal::NotConnected{},
                                          "this provider has no credential in this run")),
          false};
}

SendOutcome exchange_chat(std::string_view url, const HeaderList& headers, const SecretText& body,
                          AnswerReader read) {
  PostOutcome posted = post_json(url, headers, body.view());
  if (!posted.result) return {std::unexpected(std::move(posted.result.error())), posted.may_have_arrived};
  return {read(*posted.result), posted.may_have_arrived};
}

}  // namespace quillet
