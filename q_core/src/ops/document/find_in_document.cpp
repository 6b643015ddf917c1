/*
 * Looks up a trimmed search text in a document without regard to case and reports how each place
 * stands. find_in_document takes the store's locked step and hands the bench to find_in_bench,
 * which collects the waiting findings and passes each match to found_place. Matches, protections
 * and findings are compared as byte ranges; they are turned into units only for the result.
 */
#include "ops/document/find_in_document.h"

#include "text/offsets.h"
#include "text/trim.h"
#include "text/word_search.h"
#include "ops/document/document_views.h"
#include "ops/store.h"

#include <algorithm>

namespace quillet {
namespace {

bool contains(std::size_t start, std::size_t end, const ByteSpan& place) {
  return start <= place.start && end >= place.end;
}

// The document's places are sorted and never overlap, so only the last one
// starting at or before the place can hold it.
const Protection* covering_protection(const std::vector<Protection>& sorted, const ByteSpan& place) {
  // With protections starting at 0, 10 and 20 and a place at 10, this stops at the one starting at
  // 20, so the one before it, at 10, is the candidate.
  auto after = std::upper_bound(sorted.begin(), sorted.end(), place.start,
                                [](std::size_t at, const Protection& p) { return at < p.start; });
  // No protection starts at or before the place, or there are none, so std::prev would step off
  // the front.
  if (after == sorted.begin()) return nullptr;
  const Protection& p = *std::prev(after);
  return contains(p.start, p.end, place) ? &p : nullptr;
}

const BenchFinding* covering_waiting_finding(const std::vector<const BenchFinding*>& waiting,
                                             const ByteSpan& place) {
  // A plain walk, since nothing here relies on the findings being sorted; the first that holds the
  // place wins.
  for (const BenchFinding* f : waiting)
    if (contains(f->start, f->end, place)) return f;
  return nullptr;
}

Result<FoundPlace> found_place(const Bench& bench, const OffsetIndex& index,
                               const std::vector<const BenchFinding*>& waiting, const ByteSpan& place) {
  auto span = unit_span(index, place.start, place.end);
  if (!span) return fail(span.error());
  FoundPlace found{*span, FoundState::Clear, std::nullopt, std::nullopt, Kind::Custom};
  // A place that sticks out of a protection by even one byte falls through to the findings, and
  // stays Clear if none of them holds it either.
  if (const Protection* p = covering_protection(bench.protections, place)) {
    auto cover = unit_span(index, p->start, p->end);
    if (!cover) return fail(cover.error());
    found.state = FoundState::Protected;
    found.token = p->token;
    found.cover = *cover;
    found.kind = p->kind;
  } else if (const BenchFinding* f = covering_waiting_finding(waiting, place)) {
    auto cover = unit_span(index, f->start, f->end);
    if (!cover) return fail(cover.error());
    found.state = FoundState::Waiting;
    found.cover = *cover;
    found.kind = f->kind;
  }
  return found;
}

}  // namespace

Result<std::vector<FoundPlace>> find_in_bench(const Bench& bench, std::string_view text) {
  const std::string_view wanted = trim_white_space(text);
  if (wanted.empty()) return std::vector<FoundPlace>{};
  // These pointers go into bench.findings, so the bench must not change until the search returns.
  std::vector<const BenchFinding*> waiting;
  for (const auto& f : bench.findings)
    if (is_waiting(f)) waiting.push_back(&f);
  const OffsetIndex index(bench.text);
  std::vector<FoundPlace> out;
  for (const ByteSpan& place : find_ignoring_case(bench.text, wanted)) {
    auto found = found_place(bench, index, waiting, place);
    // One place that can't be converted fails the whole search; no partial list is returned.
    if (!found) return fail(found.error());
    out.push_back(std::move(*found));
  }
  return out;
}

Result<std::vector<FoundPlace>> find_in_document(StoreSlot& slot, std::uint32_t number,
                                                 std::string_view text) {
  return slot.run([&](Store& store) -> Result<std::vector<FoundPlace>> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    return find_in_bench(*bench, text);
  });
}

}  // namespace quillet
