// Asking a model and sending a payload as the bridge calls them: both hand
// the call on; the provider id comes as its record.
#include "api/api.h"

#include "ops/asking/asking.h"

namespace quillet::api {

Result<ModelAnswer> ask_model(PayloadHandle handle, ProviderId provider,
                              std::optional<std::string> model, std::vector<std::string> instructions,
                              StoreSlot& slot) {
  return quillet::ask_model(slot, handle, provider.id, std::move(model), std::move(instructions));
}

Result<AnswerId> send(PayloadHandle handle, ProviderId provider, StoreSlot& slot) {
  return quillet::send(slot, handle, provider.id);
}

}  // namespace quillet::api
