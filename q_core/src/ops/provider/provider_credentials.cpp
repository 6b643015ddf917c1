/*
 * Stores, removes and looks up a single provider entry in the vault's model. Both changes go
 * through vault.update and hand its result on, while the lookup returns a copy.
 */
#include "ops/provider/provider_credentials.h"

#include "ops/vault_access.h"

#include <string>

namespace quillet {

Result<void> set_provider_credential_in_vault(Vault& vault, std::string_view id,
                                              const ProviderEntry& entry) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    m.providers.insert_or_assign(std::string(id), entry);
    return {};
  });
}

Result<void> remove_provider_credential_in_vault(Vault& vault, std::string_view id) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    m.providers.erase(std::string(id));
    return {};
  });
}

Result<std::optional<ProviderEntry>> provider_credentials_in_vault(Vault& vault,
                                                                   std::string_view id) {
  auto model = vault_read(vault);
  if (!model) return fail(std::move(model.error()));
  const auto& providers = (*model)->providers;
  if (auto it = providers.find(std::string(id)); it != providers.end()) return it->second;
  // No entry is a success holding nullopt, unlike the error returned above; disconnect_provider
  // needs the difference to judge a failed removal.
  return std::nullopt;
}

}  // namespace quillet
