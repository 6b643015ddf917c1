/*
 * Hands vault operations the unlocked model, or vaultLocked when check_activity fails.
 */
#include "ops/vault_access.h"

namespace quillet {

Result<const VaultModel*> vault_read(Vault& vault) {
  if (!vault.check_activity(true)) return fail(api_error::VaultLocked{});
  return vault.model();
}

}  // namespace quillet
