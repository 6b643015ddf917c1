// Everything the workspace screen shows of one open document, read in locked
// steps of their own: the document with its marks, the findings and their
// counts, the tokens, a fresh payload and its handle, the vault's state, the
// answers, the document and its request as one text, and what went wrong
// last, all stamped with the store's revision.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/bench.h"
#include "ops/asking/payloads.h"
#include "ops/document/document_views.h"
#include "ops/document/scanning.h"
#include "ops/store.h"
#include "ops/document/token_rows.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

// The document's text and its request as one text, every place marked.
struct EnteredText {
  std::string text;                // combined_text
  std::uint32_t request_start = 0;  // UTF-16 units
  std::vector<Mark> marks;         // by start
  bool operator==(const EnteredText&) const = default;
};

struct WorkspaceSnapshot {
  std::uint32_t revision = 0;
  std::uint32_t session = 0;
  std::optional<std::string> profile;
  std::uint32_t document_revision = 0;
  ScanOrigin scan_origin = ScanOrigin::NotScanned;
  std::uint32_t protected_automatically = 0;
  std::uint32_t protected_by_you = 0;
  std::uint32_t need_your_word = 0;
  std::uint32_t normal = 0;
  std::uint32_t token_count = 0;
  bool can_undo = false;
  std::vector<Finding> findings;
  DocumentView document;
  std::vector<TokenRow> tokens;
  std::optional<PayloadView> payload;
  std::optional<PayloadHandle> payload_handle;  // present exactly with the payload
  VaultState vault_state = VaultState::Absent;
  std::vector<std::uint32_t> answers;  // ascending
  EnteredText question;
  std::optional<ApiError> trouble;
  std::string pack;  // the language pack the document is read with
  bool operator==(const WorkspaceSnapshot&) const = default;
};

// Document places, waiting findings no place overlaps, and the request's
// places shifted to where the request stands, stably sorted by start.
Result<EnteredText> entered_text(const Bench& bench);
// The same with the document's marks as build_document_view gives them.
Result<EnteredText> entered_text_with(const Bench& bench, const std::vector<Mark>& document_marks);

// Seams for tests: a call between the locked steps, and the payload builder
// (inside the step that also reads the payload's view).
struct SnapshotSteps {
  std::function<void()> between_steps;
  std::function<Result<PayloadHandle>(Store&, std::uint32_t)> build = build_payload_in_step;
};

// The revision is read first, so a change made while the snapshot is read
// leaves it below the store's and the screen knows to read again. A payload
// the check refuses is no failure: the snapshot comes without payload and
// handle, with the refusal as its trouble, so the document that needs fixing
// can still be shown. Raises no revision; builds and keeps a payload whenever
// the document has something to send.
Result<WorkspaceSnapshot> workspace_snapshot(StoreSlot& slot, std::uint32_t number,
                                             const SnapshotSteps& steps = {});

}  // namespace quillet
