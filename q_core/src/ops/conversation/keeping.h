// Stand-in for keeping an open document in its conversation: after every
// change its current state becomes a kept entry of the open conversation's
// session file (a conversation is begun when none is open), so it can be
// listed and opened again later. The conversations of the chat replace it.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/store.h"
#include "vault/session_record.h"

#include <cstdint>

namespace quillet {

// The entry as the document stands now; `time` is when it was first kept.
KeptEntry kept_entry_of(const Bench& bench, std::uint32_t number, bool is_chat, std::uint64_t time);

// Nothing, and success, when the document is not open, holds neither text
// nor a place of its question protected by hand, or there is no unlocked
// vault. Inside a step.
Result<void> keep_in_session(Store& store, std::uint32_t document);
Result<void> keep_in_session_locked(StoreSlot& slot, std::uint32_t document);

}  // namespace quillet
