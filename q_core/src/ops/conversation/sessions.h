// Stand-ins for the conversation steps the document operations need: reading
// and writing a conversation's session file, beginning a conversation with
// its default name, and entering one. Only what keeping documents needs is
// here; the conversations of the chat replace these.
#pragma once

#include "types/api_error.h"
#include "ops/kept_place.h"
#include "ops/store.h"
#include "vault/session_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct ConversationRow {
  std::uint32_t number = 0;
  std::string name;
  std::uint64_t created = 0;
  std::uint32_t exchanges = 0;  // turns in its session file
  std::uint32_t moved = 0;      // protected names the call moved into its naming
  std::optional<std::string> pack;
  bool operator==(const ConversationRow&) const = default;
};

// The conversation's record; none without a data directory, while the vault
// is locked, for a number the vault has no entry for, or when it has no file
// yet. A file that cannot be read or opened is a failure. Inside a step.
Result<std::optional<SessionRecord>> load_session(Store& store, std::uint32_t conversation);

// Writes the record as the conversation's session file. Inside a step.
Result<void> store_session(Store& store, std::uint32_t conversation, const SessionRecord& record);

// Appends a turn to the conversation's current chat and returns how many
// turns its record holds. Inside a step.
Result<std::uint32_t> record_turn(Store& store, std::uint32_t conversation, std::string request,
                                  std::string answer, std::vector<std::string> tokens,
                                  TurnVia via, TurnDocument document,
                                  std::optional<KeptRef> kept);

// Begins a conversation for the open document, opens it and names it by the
// document's pack and its number ("Sitzung 4"); vaultLocked while there is no
// unlocked vault. Inside a step.
Result<std::uint32_t> begin_default_session(Store& store, std::uint32_t document);

// Makes the conversation the open one. Inside a step.
Result<ConversationRow> conversation_enter(Store& store, std::uint32_t conversation,
                                           std::optional<std::uint32_t> document);

}  // namespace quillet
