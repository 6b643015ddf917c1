/*
 * Undoes protections by act: places protected together carry the same act number, and undo takes
 * the highest number present with all its places. The protections leave the bench first; the token
 * table and the findings are then brought in line with what remains, and the revision is raised.
 * The two drop helpers are shared with other ways of taking protections back.
 */
#include "ops/document/taking_back.h"

#include "platform/checked_math.h"
#include "ops/document/token_rows.h"
#include "ops/document/keeping.h"
#include "ops/store.h"

#include <algorithm>
#include <set>
#include <utility>

namespace quillet {
namespace {

bool uses_token(const std::vector<Protection>& protections, const std::string& token) {
  return std::any_of(protections.begin(), protections.end(),
                     [&](const Protection& p) { return p.token == token; });
}

std::set<std::pair<std::size_t, std::size_t>> places_of(const std::vector<Protection>& removed) {
  std::set<std::pair<std::size_t, std::size_t>> places;
  for (const auto& p : removed) places.emplace(p.start, p.end);
  return places;
}

// The findings an undone act protected wait again, as the scan left them.
void reopen_findings_at(Bench& bench, const std::vector<Protection>& removed) {
  const auto places = places_of(removed);
  for (auto& f : bench.findings) {
    if (!places.contains({f.start, f.end})) continue;
    f.state = MarkState::Suggested;
    f.decided_by_you = false;
  }
}

}  // namespace

void drop_unused_tokens(Bench& bench, const std::vector<std::string>& tokens) {
  for (const auto& token : tokens) {
    // Looks at the lists as they stand now, so callers must take the protections out first;
    // otherwise each token would still count as used.
    if (uses_token(bench.protections, token) || uses_token(bench.request_protections, token)) continue;
    remove_token(bench.tokens, token);
  }
}

void drop_findings_at(Bench& bench, const std::vector<Protection>& removed) {
  const auto places = places_of(removed);
  std::erase_if(bench.findings, [&](const BenchFinding& f) { return places.contains({f.start, f.end}); });
}

UndoOutcome undo_last_in_bench(Bench& bench) {
  if (bench.protections.empty()) return undo_outcome::NothingToUndo{};
  std::uint32_t last = 0;
  // With acts 3, 5 and 5 this gives 5: two places go, and the next undo takes act 3. The list is
  // not empty here, so at least one protection carries the number found.
  for (const auto& p : bench.protections) last = std::max(last, p.act);
  const auto removed = take_protections(bench, [&](const Protection& p) { return p.act == last; });
  const auto tokens = distinct_tokens(removed);
  drop_unused_tokens(bench, tokens);
  // Undo reopens the findings instead of dropping them, so the user can answer them again.
  reopen_findings_at(bench, removed);
  raise_revision(bench);
  return undo_outcome::Undone{tokens, saturated_count(removed.size()), std::nullopt};
}

Result<UndoOutcome> undo_last_protection(StoreSlot& slot, std::uint32_t session) {
  auto outcome = slot.run([&](Store& store) -> Result<UndoOutcome> {
    Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    return undo_last_in_bench(*bench);
  });
  if (!outcome) return outcome;
  persist_bench_locked(slot, session);
  bump_revision(slot);
  return outcome;
}

}  // namespace quillet
