// Keeping an open document in its conversation: after every change its
// protected words are remembered in the vault and its current state becomes
// a kept entry of the open conversation's session file, so it can be listed,
// renamed and opened again later. When no conversation is open one is begun
// for the document and the document is brought into it. A document without
// a name is kept as a chat.
//
// Functions taking a StoreSlot run their own locked steps; those taking a
// Store run inside the caller's step.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/store.h"
#include "vault/session_record.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace quillet {

// After a change: remembers the document's protected words in the vault when
// its naming comes from a conversation, then keeps it in its conversation.
// A failure is never the change's, and the change stays: it becomes the
// store's last error, and the keeping stays due (Bench::keep_failed), tried
// again first by every later step until it is kept, also once the document
// is closed. A retry keeps it in the conversation it went into, not in the
// one open by then, and ends a beginning the core made for it there. The
// last error goes only once no document's keeping is due. False while the
// document's keeping is due.
bool persist_bench(Store& store, std::uint32_t number);
bool persist_bench_locked(StoreSlot& slot, std::uint32_t number);

// How an answer keeps its document: at once, unless it was kept less than
// kAnswerKeepingGap ago. Then its keeping waits (Store::keeping_waits) for
// the next step of another operation, the store's alarm at the end of the
// gap, or the end of the library's last runtime, whichever comes first: a
// run of "Protect all" on a long document would otherwise write the whole
// text into its conversation after every answer, and an answer reported
// done is on disk at most the gap later. Inside the answer's step.
inline constexpr std::chrono::milliseconds kAnswerKeepingGap{250};
void keep_after_answer(Store& store, std::uint32_t number);

// One step that keeps everything due now (keepings that failed, answers
// waiting for their gap): nothing when all of it is kept or nothing was due,
// else why not (due_keeping_outcome). The window asks it before it closes.
Result<void> keep_what_is_due(StoreSlot& slot);

// The entry as the document stands now; `time` is when it was first kept.
KeptEntry kept_entry_of(const Bench& bench, std::uint32_t number, bool is_chat, std::uint64_t time);

// Nothing, and success, when the document is not open, holds neither text
// nor a place of its question protected by hand, or there is no unlocked
// vault to begin a conversation in. A document kept in another conversation
// moves: its old entry goes only once the new one is stored, so a failed
// write leaves it where it was.
Result<void> keep_in_session(Store& store, std::uint32_t document);
Result<void> keep_in_session_locked(StoreSlot& slot, std::uint32_t document);

// The keeping an import ends with when its scan did not keep the document.
// Its failure is the import's, and a document whose import was refused is
// dropped by the window, so nothing of it stays due: no later step keeps
// what the user was told was not opened.
Result<void> keep_an_import(StoreSlot& slot, std::uint32_t document);

// The conversation's naming for the document's tokens (bringing.h), then
// the document persisted under it; the number of protected names moved, 0
// when no document is named, it is not open, or the vault has no naming for
// the conversation.
std::uint32_t bring_document_into_conversation(Store& store, std::uint32_t conversation,
                                               std::optional<std::uint32_t> document);

// Begins a conversation for the document, brings the document into it and
// names it by the document's pack and its number ("Sitzung 4"); its number.
// vaultLocked while there is no unlocked vault. When it fails once the
// conversation stands, the document's next keeping into it ends the rest.
Result<std::uint32_t> begin_default_session(Store& store, std::uint32_t document);

}  // namespace quillet
