// Keeping an open document in its conversation: after every change its
// current state becomes a kept entry of the open conversation's session file
// (a conversation is begun when none is open), so it can be listed, renamed
// and opened again later. A document without a name is kept as a chat.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/store.h"
#include "vault/session_record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

// The record's entry of that number and kind; notFound when there is no
// record ("session 4 holds no documents") or no such entry ("this session is
// not holding chat1").
Result<KeptEntry*> find_kept_entry(std::optional<SessionRecord>& record, std::uint32_t conversation,
                                   std::uint32_t number, bool chat);

// The entry as the document stands now; `time` is when it was first kept.
KeptEntry kept_entry_of(const Bench& bench, std::uint32_t number, bool is_chat, std::uint64_t time);

// Nothing, and success, when the document is not open, holds neither text
// nor a place of its question protected by hand, or there is no unlocked
// vault to begin a conversation in. A document kept in another conversation
// moves: its old entry goes only once the new one is stored, so a failed
// write leaves it where it was. Inside a step.
Result<void> keep_in_session(Store& store, std::uint32_t document);
Result<void> keep_in_session_locked(StoreSlot& slot, std::uint32_t document);

// Removes the conversation's entries of that number and kind; failures are
// ignored. Inside a step.
void drop_kept_entry(Store& store, std::uint32_t conversation, std::uint32_t number,
                     KeptKind kind);

// Drops the open document's kept entry and marks it not kept; a document that
// is not open or not kept is left alone. One locked step.
void drop_kept_entry_locked(StoreSlot& slot, std::uint32_t document);

}  // namespace quillet
