// Opening and closing documents, giving one the token naming of the open
// conversation, and forgetting words in that conversation. Persisting a
// document after a change is keeping.h's.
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
// conversation stays, and no revision moves. When its keeping is due and
// fails again first, what the keeping needs of it is held out of reach
// until a later step keeps it (Store::closed_while_due).
Result<void> close_session(StoreSlot& slot, std::uint32_t number);

Result<std::uint32_t> session_revision(StoreSlot& slot, std::uint32_t number);

// Gives a document that still names its tokens at random the naming of the
// open conversation, when the vault has it. Tokens already minted keep their
// texts. Reports nothing.
void ensure_session_naming(StoreSlot& slot, std::uint32_t number);

// Stops offering each remembered word in the open conversation; outcomes are
// not looked at.
void forget_words_in_session_locked(StoreSlot& slot, const std::vector<std::string>& texts);

}  // namespace quillet
