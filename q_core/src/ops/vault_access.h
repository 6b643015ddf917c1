// The two ways every vault operation reaches what the user taught, so that
// each checks auto-lock, activity and the file in the same order.
//
// The vault read hands out the unlocked contents. The vault change is
// Vault::update: it refuses a locked vault or a file another process wrote,
// runs the change on a copy and installs the copy only once it is on disk, so
// a change whose write failed is gone, not left to reach the disk later.
// Both run inside a locked step the caller holds.
#pragma once

#include "types/api_error.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

namespace quillet {

// The unlocked contents, after the auto-lock check; counts as activity.
// vaultLocked while locked, absent or idle past the auto-lock period.
Result<const VaultModel*> vault_read(Vault& vault);

}  // namespace quillet
