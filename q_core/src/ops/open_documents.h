// Opening and closing documents, and the steps every document operation runs
// after it changed one: persisting it (its protected words to the vault, the
// document to its conversation, the outcome as the store's last error) and
// giving it the token naming of the open conversation.
//
// Functions taking a StoreSlot run their own locked steps; those taking a
// Store run inside the caller's step.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

// A new empty document read with `pack` for `profile`; neither is checked
// until a scan or a switch uses them. Never fails.
std::uint32_t open_session(StoreSlot& slot, std::optional<std::string> profile, std::string pack);

// Drops the document and everything it holds; its kept entry in a
// conversation stays, and no revision moves.
Result<void> close_session(StoreSlot& slot, std::uint32_t number);

Result<std::uint32_t> session_revision(StoreSlot& slot, std::uint32_t number);

// After a change: remembers the document's protected words in the vault when
// its naming comes from a conversation, then keeps it in its conversation.
// The outcome becomes the store's last error; it is never the change's
// failure, and the change stays. True when nothing failed, so the document
// stands kept as it is (or needed no keeping).
bool persist_bench(Store& store, std::uint32_t number);
bool persist_bench_locked(StoreSlot& slot, std::uint32_t number);

// Gives a document that still names its tokens at random the naming of the
// open conversation, when the vault has it. Tokens already minted keep their
// texts. Reports nothing.
void ensure_session_naming(StoreSlot& slot, std::uint32_t number);

// Stops offering each remembered word in the open conversation; outcomes are
// not looked at.
void forget_words_in_session_locked(StoreSlot& slot, const std::vector<std::string>& texts);

}  // namespace quillet
