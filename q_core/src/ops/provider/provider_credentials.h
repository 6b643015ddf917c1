// A connected provider's entry in the vault: its credential, address, the
// origin the credential was given for, and the model. The provider operations
// reach it only through these three steps, each inside a locked step the
// caller holds; a request to the provider runs outside the locks with the
// copy the lookup returned.
#pragma once

#include "types/api_error.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

#include <optional>
#include <string_view>

namespace quillet {

// Replaces every field of an entry kept under the id.
Result<void> set_provider_credential_in_vault(Vault& vault, std::string_view id,
                                              const ProviderEntry& entry);
// Writes the vault also when the id had no entry.
Result<void> remove_provider_credential_in_vault(Vault& vault, std::string_view id);
// The entry under exactly this id (bytes compared); vaultLocked while locked,
// never a missing entry.
Result<std::optional<ProviderEntry>> provider_credentials_in_vault(Vault& vault,
                                                                   std::string_view id);

}  // namespace quillet
