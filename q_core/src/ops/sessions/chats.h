// Chats: a conversation's turns are grouped into numbered chats, and new
// turns join the current one. Ending a chat moves on to the next number; so
// does the first entry into a conversation in a run when its current chat
// already has turns, so every run of the program begins a fresh chat.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"

#include <cstdint>

namespace quillet {

// ---- Operations ----

// 1 for a conversation without a session file or unknown to an unlocked vault.
Result<std::uint32_t> the_open_chat(std::uint32_t conversation, StoreSlot& slot = process_store());
// The new current chat; it stays at 4294967295 once there.
Result<std::uint32_t> end_the_chat(std::uint32_t conversation, StoreSlot& slot = process_store());

// ---- Steps, inside a locked step ----

// Moves the conversation to a fresh chat the first time it is entered in
// this run, when its current chat has turns. Once it succeeded, later
// entries in the run keep the chat; they read the file again only when it
// changed since it was last read or written, and fail when it cannot be.
Result<void> renew_chat_on_first_entry(Store& store, std::uint32_t conversation);

}  // namespace quillet
