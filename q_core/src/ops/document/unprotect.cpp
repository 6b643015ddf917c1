/*
 * Removes protections under a selection: either just the places it overlaps or every place of the
 * tokens found there. Both operations first locate the selection and send one in the request down
 * request_road; one in the document is edited inside document_step. The document edits share an
 * order: collect the overlaps, take the protections, drop tokens no longer used, drop the findings
 * at those places, raise the bench's revision. When nothing overlaps, they answer NothingToUndo
 * and change nothing.
 */
#include "ops/document/unprotect.h"

#include "platform/checked_math.h"
#include "ops/document/document_views.h"
#include "ops/document/open_documents.h"
#include "ops/document/selection_place.h"
#include "ops/document/token_rows.h"
#include "ops/document/keeping.h"

#include <algorithm>

namespace quillet {
namespace {

// Ranges are half-open, so a protection at 5..10 overlaps a selection of 9..12 but not one of
// 10..12.
bool overlaps(const Protection& p, std::size_t start, std::size_t end) {
  return p.start < end && start < p.end;
}

// Comparing bounds is enough to find the collected protections again: one with the same bounds
// overlaps the same selection, so it was collected too.
bool same_place_as_one_of(const Protection& p, const std::vector<Protection>& places) {
  return std::any_of(places.begin(), places.end(),
                     [&](const Protection& q) { return q.start == p.start && q.end == p.end; });
}

// Returns copies, which the callers still read for tokens and places after the originals have left
// the bench.
std::vector<Protection> overlapping(const std::vector<Protection>& protections, std::size_t start,
                                    std::size_t end) {
  std::vector<Protection> out;
  for (const auto& p : protections)
    if (overlaps(p, start, end)) out.push_back(p);
  return out;
}

// The bench is looked up again in this step, because the selection was located in an earlier one
// and the session may have gone since.
template <class Step>
Result<UndoOutcome> document_step(StoreSlot& slot, std::uint32_t session, Step step) {
  auto outcome = slot.run([&](Store& store) -> Result<UndoOutcome> {
    Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    return step(*bench);
  });
  return outcome;
}

Result<UndoOutcome> request_road(StoreSlot& slot, std::uint32_t session, const SelectionPlace& place) {
  auto outcome = slot.run([&](Store& store) -> Result<UndoOutcome> {
    Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    return unprotect_in_request(*bench, place.start, place.end);
  });
  if (!outcome) return outcome;
  persist_bench_locked(slot, session);
  bump_revision(slot);
  return outcome;
}

}  // namespace

UndoOutcome unprotect_in_request(Bench& bench, std::size_t start, std::size_t end) {
  const auto collected = overlapping(bench.request_protections, start, end);
  if (collected.empty()) return undo_outcome::NothingToUndo{};
  std::erase_if(bench.request_protections,
                [&](const Protection& p) { return same_place_as_one_of(p, collected); });
  // The safe text is derived from the request and its protections, so it has to be rebuilt after
  // the erase; until then it would still show tokens for the places just released.
  bench.safe_request = safe_request_text(bench);
  raise_revision(bench);
  return undo_outcome::Undone{distinct_tokens(collected), saturated_count(collected.size()), std::nullopt};
}

Result<UndoOutcome> unprotect_in_document(Bench& bench, Span selection) {
  auto range = document_range(bench, selection);
  if (!range) return fail(range.error());
  const auto collected = overlapping(bench.protections, range->start, range->end);
  if (collected.empty()) return undo_outcome::NothingToUndo{};
  const auto removed =
      take_protections(bench, [&](const Protection& p) { return same_place_as_one_of(p, collected); });
  const auto tokens = distinct_tokens(collected);
  // Must follow take_protections, as the table is checked against what is left: a token with
  // another place elsewhere in the document or the request keeps its entry.
  drop_unused_tokens(bench, tokens);
  // Unlike undo, which makes such findings wait again, this removes them, so the released place is
  // not offered again from the old list.
  drop_findings_at(bench, collected);
  raise_revision(bench);
  return undo_outcome::Undone{tokens, saturated_count(removed.size()), std::nullopt};
}

Result<std::vector<std::string>> values_under(const Bench& bench, Span selection) {
  auto range = document_range(bench, selection);
  if (!range) return fail(range.error());
  std::vector<std::string> values;
  for (const auto& p : overlapping(bench.protections, range->start, range->end)) {
    // Skips a protection whose range does not fit the text; substr would throw on a start past the
    // end.
    if (!stands_in(p, bench.text)) continue;
    std::string value = bench.text.substr(p.start, p.end - p.start);
    // Values are compared byte for byte, so "Rome" and "ROME" under one token are returned as two,
    // while a repeated "Rome" is returned once.
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(std::move(value));
  }
  return values;
}

Result<UndoOutcome> unprotect_every_place_in_document(Bench& bench, Span selection) {
  auto range = document_range(bench, selection);
  if (!range) return fail(range.error());
  // Any overlap brings in the whole token. If one of a token's three places is selected, all three
  // go, and the outcome names one token and three places.
  const auto tokens = distinct_tokens(overlapping(bench.protections, range->start, range->end));
  if (tokens.empty()) return undo_outcome::NothingToUndo{};
  const auto removed = take_protections(bench, [&](const Protection& p) {
    return std::find(tokens.begin(), tokens.end(), p.token) != tokens.end();
  });
  drop_unused_tokens(bench, tokens);
  // Takes the removed list, not the overlaps, so that findings at the token's other places go as
  // well.
  drop_findings_at(bench, removed);
  raise_revision(bench);
  return undo_outcome::Undone{tokens, saturated_count(removed.size()), std::nullopt};
}

Result<UndoOutcome> unprotect(StoreSlot& slot, std::uint32_t session, Span selection) {
  auto place = locate_selection_locked(slot, session, selection);
  if (!place) return fail(place.error());
  if (place->in_request) return request_road(slot, session, *place);
  // The original span is passed on, not the located offsets, because the document functions do
  // their own conversion and boundary check through document_range.
  auto outcome = document_step(slot, session,
                               [&](Bench& bench) { return unprotect_in_document(bench, selection); });
  persist_bench_locked(slot, session);
  return outcome;
}

Result<UndoOutcome> unprotect_every_place(StoreSlot& slot, std::uint32_t session, Span selection) {
  auto place = locate_selection_locked(slot, session, selection);
  if (!place) return fail(place.error());
  if (place->in_request) return request_road(slot, session, *place);
  // The values have to be read before the next step: they are found through the protections which
  // that step removes.
  auto values = slot.run([&](Store& store) -> Result<std::vector<std::string>> {
    const Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    return values_under(*bench, selection);
  });
  if (!values) return fail(values.error());
  auto outcome = document_step(
      slot, session, [&](Bench& bench) { return unprotect_every_place_in_document(bench, selection); });
  // The words are forgotten only when protections were really removed; an error or NothingToUndo
  // leaves the session's words as they are.
  if (outcome && std::holds_alternative<undo_outcome::Undone>(*outcome))
    forget_words_in_session_locked(slot, *values);
  persist_bench_locked(slot, session);
  return outcome;
}

}  // namespace quillet
