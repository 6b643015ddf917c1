// The provider operations as the bridge calls them: the preset is named by
// its id, and the listings, which cannot fail, are wrapped here.
#include "api/api.h"

#include "ops/provider/provider_connection.h"
#include "ops/provider/provider_listing.h"
#include "ops/provider/test_provider.h"

namespace quillet::api {

// The slot's listing becomes a successful Result in the return itself, which gives the bridge one
// shape for listings and for calls that can fail.
Result<std::vector<ProviderRow>> providers(StoreSlot& slot) { return quillet::providers(slot); }

Result<std::vector<ModelDescriptor>> models(StoreSlot& slot) { return quillet::models(slot); }

Result<ProviderSnapshot> provider_snapshot(StoreSlot& slot) {
  return quillet::provider_snapshot(slot);
}

// The credential stays SecretText all the way through; do not turn it into a plain string here.
// Address and model are neighbours of one type, so their order must match the body's.
Result<ProviderRow> connect_provider(ProviderId provider, SecretText credential,
                                     std::optional<std::string> address,
                                     std::optional<std::string> model, StoreSlot& slot) {
  return quillet::connect_provider(provider.id, credential, address, model, slot);
}

// Takes no credential, so an address or a model can be changed without asking for the secret
// again.
Result<ProviderRow> configure_provider(ProviderId provider, std::optional<std::string> address,
                                       std::optional<std::string> model, StoreSlot& slot) {
  return quillet::configure_provider(provider.id, address, model, slot);
}

Result<ProviderRow> disconnect_provider(ProviderId provider, StoreSlot& slot) {
  return quillet::disconnect_provider(provider.id, slot);
}

Result<std::uint32_t> test_provider(ProviderId provider, StoreSlot& slot) {
  return quillet::test_provider(provider.id, slot);
}

}  // namespace quillet::api
