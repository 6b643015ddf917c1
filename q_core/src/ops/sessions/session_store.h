// Reading and writing a conversation's session file from inside a locked
// step. The store remembers the exact bytes it last read or wrote of each
// file (or that there was none), so that a write never overwrites a file
// another instance of the program changed in between: every change is a
// load, a change in memory and a store within one step.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "vault/session_record.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <optional>

namespace quillet {

// The vault's entry of the conversation; null while the vault's contents are
// not in memory or it has no such entry. No activity check.
const SessionEntry* session_entry(const Vault& vault, std::uint32_t conversation);

// The conversation's record; none without a data directory, while the vault
// is locked, for a number the vault has no entry for, or when it has no file
// yet. A file that cannot be read or opened is a failure. Inside a step.
Result<std::optional<SessionRecord>> load_session(Store& store, std::uint32_t conversation);

// Writes the record as the conversation's session file, unless the file is
// no longer what this process last read or wrote of it
// (sessionChangedElsewhere). Inside a step. A record handed over whole is
// kept for the next load, which then opens nothing while the file stays as
// written.
Result<void> store_session(Store& store, std::uint32_t conversation, const SessionRecord& record);
Result<void> store_session(Store& store, std::uint32_t conversation, SessionRecord&& record);

// Whether the file on disk is what the session cache says this process last
// knew of it; a file the cache knows nothing of must not exist.
Result<bool> session_file_unchanged(Store& store, std::uint32_t conversation);

}  // namespace quillet
