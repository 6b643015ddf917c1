// The documents and chats a conversation keeps in its session file: listed
// for the UI, and put back into an open document so that the work goes on
// where it stopped, with the same places under the same tokens.
#pragma once

#include "types/api_error.h"
#include "vault/session_record.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

struct KeptRow {
  std::uint32_t number = 0;
  bool chat = false;
  std::string name;   // "doc3", "chat12"
  std::string title;  // the name it was kept under
  std::uint64_t kept = 0;
  std::uint32_t protected_places = 0;  // of the text and of the request
  bool operator==(const KeptRow&) const = default;
};

// The entry as listed: "doc3" or "chat12", and its places of both texts.
KeptRow kept_row(const KeptEntry& entry);

// Newest first, by number on equal times. No session to read gives an
// empty list; a session file that cannot be read is a failure. One locked
// step.
Result<std::vector<KeptRow>> kept_documents(StoreSlot& slot, std::uint32_t conversation);

// Replaces the document's text, places, findings, tokens and request by the
// kept entry's, all places as one act, and its pack by the entry's when the
// entry has one this build knows. Marks that are empty, out of order,
// past their text, inside a character or over an earlier mark are left out:
// they could not stand as protected places. notFound before invalidSession.
// An entry behind a copy whose keeping is still due is not opened: the
// keeping's own failure (due_keeping_outcome) is the answer, and the step
// that keeps that copy first lets the same opening through.
// Raises the document's revision only. Inside a step.
Result<void> restore_kept_entry(Store& store, std::uint32_t conversation, std::uint32_t entry,
                                bool chat, std::uint32_t document);
Result<void> open_kept_document(StoreSlot& slot, std::uint32_t conversation, std::uint32_t entry,
                                bool chat, std::uint32_t document);

}  // namespace quillet
