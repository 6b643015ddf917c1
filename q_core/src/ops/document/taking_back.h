// Taking protections of an open document back: what every such operation
// answers, the pieces they share, and undo of the last protecting act.
//
// One token table serves the document and its request, so a token leaves it
// only when neither list still uses it. A finding whose place loses its
// protection to undo waits for the user's word again; otherwise it would
// stay counted as protected while its value goes out in clear, and every
// rescan would keep it and skip the place.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet {

namespace undo_outcome {
struct NothingToUndo {
  bool operator==(const NothingToUndo&) const = default;
};
struct Undone {
  std::vector<std::string> tokens;  // of the removed protections, each once, in list order
  std::uint32_t places = 0;
  std::optional<std::string> created_entity;  // never set by taking back
  bool operator==(const Undone&) const = default;
};
}  // namespace undo_outcome

using UndoOutcome = std::variant<undo_outcome::NothingToUndo, undo_outcome::Undone>;

// Removes each token from the table unless a protection of the document or
// of its request still uses it.
void drop_unused_tokens(Bench& bench, const std::vector<std::string>& tokens);

// Removes every protection of the document for which `taken` holds; returns
// the removed ones in list order.
template <class Pred>
std::vector<Protection> take_protections(Bench& bench, Pred taken) {
  std::vector<Protection> removed;
  std::vector<Protection> kept;
  for (auto& p : bench.protections) (taken(p) ? removed : kept).push_back(std::move(p));
  bench.protections = std::move(kept);
  return removed;
}

// Removes every finding whose place is exactly that of a removed protection.
void drop_findings_at(Bench& bench, const std::vector<Protection>& removed);

// The protections of the highest act, and the tokens only they used; the
// findings they held wait again. The request is not touched.
UndoOutcome undo_last_in_bench(Bench& bench);

// The operation: one step, then the document is persisted and the store
// revision raised, also when there was nothing to undo.
Result<UndoOutcome> undo_last_protection(StoreSlot& slot, std::uint32_t session);

}  // namespace quillet
