// Conversations: what the user keeps talking about with a model across
// documents and days. Each is a numbered, named entry in the vault with a
// key of its own, and a session file holding its turns and kept documents.
// At most one conversation is open; the core's messages call it a session.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// ---- Operations ----

// Oldest first; empty while the vault is not unlocked. Reads every session
// file to count its turns; a file that cannot be read counts 0.
std::vector<ConversationRow> conversations(StoreSlot& slot = process_store());
// None while the vault is locked; forgets an open conversation whose entry
// an unlocked vault no longer has.
std::optional<std::uint32_t> conversation_open(StoreSlot& slot = process_store());
Result<void> conversation_rename(std::uint32_t conversation, std::string_view name,
                                 StoreSlot& slot = process_store());
// Only the two-letter codes of the languages this build knows, as they are.
Result<void> conversation_set_pack(std::uint32_t conversation, std::string_view pack,
                                   StoreSlot& slot = process_store());
// The name it had. Its number is never given again. A keeping still due
// into it goes with it, as its file does (let_go_of_keepings_into).
Result<std::string> conversation_forget(std::uint32_t conversation,
                                        StoreSlot& slot = process_store());
// Whether the open document is the one the open conversation was begun
// from; none when that cannot be told.
std::optional<bool> conversation_document_matches(std::uint32_t document,
                                                  StoreSlot& slot = process_store());

// ---- Steps, inside a locked step ----
// Bringing a document into the conversation is the document operations'
// part (begin_and_enter.h, keeping.h); these only read the document.

// Begins a conversation named `name` (already normalised) and opens it. The
// named document gives it its marker and its pack; without one, no open
// document may hold text. When its session file cannot be written, the
// entry stays in the vault and the conversation stays open (see
// conversation_begin for the user's own begin).
Result<ConversationRow> begin_session(Store& store, std::string name,
                                      std::optional<std::uint32_t> document);
// Begins a conversation for the document, named for now by the word of its
// pack ("Sitzung"). vaultLocked while there is no unlocked vault.
Result<ConversationRow> begin_session_for(Store& store, std::uint32_t document);
// Gives a conversation begun by begin_session_for its lasting name: the
// word and its number ("Sitzung 4"), unless it no longer bears the word.
Result<void> name_session_by_number(Store& store, const ConversationRow& begun);
// Makes the conversation the open one, renewing its chat on its first entry
// in this run; its row, its exchanges not yet counted. Refused, it leaves
// open the conversation open before.
Result<ConversationRow> open_conversation_row(Store& store, std::uint32_t conversation);
// The turns in the conversation's file; a file that cannot be read counts none.
std::uint32_t count_exchanges(Store& store, std::uint32_t conversation);
// Makes the conversation the open one; its row.
Result<ConversationRow> enter_session(Store& store, std::uint32_t conversation);

}  // namespace quillet
