// Creating, unlocking, locking and re-keying the vault, and moving the core to
// another data directory. Each is a whole operation: its locked steps and the
// store revision it raises.
#pragma once

#include "types/api_error.h"
#include "platform/secret_bytes.h"
#include "ops/store.h"
#include "vault/vault.h"

#include <cstdint>
#include <string_view>

namespace quillet {

// What creating or unlocking found: its one form is "unlocked", with the
// number of identities and of their values together.
using VaultUnlockOutcome = VaultCounts;

inline constexpr std::string_view kShortPassphrase =
    "a vault passphrase needs at least eight characters";

// Refuses fewer than eight characters (not bytes, nothing trimmed).
Result<void> check_new_passphrase(const SecretText& passphrase);

// A new empty vault in the data directory, unlocked; raises the revision.
// Its conversations are numbered past the session files already there, and
// the temporary files that crashes left there go, as after an unlock.
Result<VaultUnlockOutcome> vault_create_with_passphrase(const SecretText& passphrase,
                                                        StoreSlot& slot = process_store());

// Reads vault.qv again and opens it (any passphrase is tried); on success
// removes the temporary files that crashes left in the data directory,
// raises the revision and enters the conversation that was open when the
// user locked the vault. Failing to enter it does not undo the unlock.
Result<VaultUnlockOutcome> vault_unlock_with_passphrase(const SecretText& passphrase,
                                                        StoreSlot& slot = process_store());

// Wraps the same master key under a new passphrase; the vault stays locked or
// unlocked as it was.
Result<void> vault_change_passphrase(const SecretText& old_passphrase,
                                     const SecretText& new_passphrase,
                                     StoreSlot& slot = process_store());

// Locks the vault and parks the open conversation until the next unlock;
// raises the revision. Never fails.
void vault_lock(StoreSlot& slot = process_store());

// Makes `directory` the data directory: the vault there, locked (or absent),
// and its settings file. Open documents stay open but no longer belong to a
// conversation, and no conversation is open: numbers name other
// conversations in the other vault. Refused with storageRefused, nothing
// moved, while a keeping is still due once the step tried it again; a move
// that goes ahead leaves no last error.
Result<void> set_data_dir(std::string_view directory, StoreSlot& slot = process_store());

}  // namespace quillet
