// The turns of a conversation: each request as it was sent with its answer
// as it came back, both still holding their tokens. They are read back with
// the tokens restored from the document at hand or from the words the vault
// remembers; what neither knows stays a token and is listed.
#pragma once

#include "types/api_error.h"
#include "ops/sessions/turn_row.h"
#include "ops/kept_place.h"
#include "ops/store.h"
#include "vault/session_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

// ---- Operations ----

// The turns in stored order; empty for a conversation without a file or
// unknown to an unlocked vault. The open document named restores its tokens.
Result<std::vector<TurnRow>> conversation_turns(std::uint32_t conversation,
                                                std::optional<std::uint32_t> document,
                                                StoreSlot& slot = process_store());

// Records a turn in the open conversation without tokens; the number of its
// turns after recording.
Result<std::uint32_t> conversation_record(std::string request, std::string answer, TurnVia via,
                                          TurnDocument document, StoreSlot& slot = process_store());

// ---- Steps, inside a locked step ----

// Appends a turn to the conversation's current chat and returns how many
// turns its record holds.
Result<std::uint32_t> record_turn(Store& store, std::uint32_t conversation, std::string request,
                                  std::string answer, std::vector<std::string> tokens,
                                  TurnVia via, TurnDocument document,
                                  std::optional<KeptRef> kept);

}  // namespace quillet
