/*
 * Builds the marked view of a document, and the request with tokens standing in its protected
 * places. For the view, protections and uncovered waiting findings become small entries with spans
 * in UTF-16 units, are sorted, and only then turned into marks with their strings and place. The
 * request is written in one walk over its protections by start, with a byte position that only
 * moves forward. Neither changes the bench.
 */
#include "ops/document/document_views.h"

#include "platform/checked_math.h"
#include "text/utf8.h"
#include "ops/store.h"
#include "ops/document/protections.h"

#include <algorithm>

namespace quillet {
namespace {

Mark protection_mark(const Protection& p, Span span, std::optional<Place> place) {
  return Mark{span, MarkState::Protected, p.token, p.kind, p.source, p.decided_by_you, p.reason, place};
}

Mark finding_mark(const BenchFinding& f, Span span, std::optional<Place> place) {
  return Mark{span, MarkState::Suggested, std::nullopt, f.kind, f.source, false, f.rule, place};
}

// The bytes [from, to) of the request, left out unless both ends fall on
// character boundaries.
void append_clear(std::string& out, std::string_view request, std::size_t from, std::size_t to) {
  if (from < to && is_char_boundary(request, from) && is_char_boundary(request, to))
    out.append(request.substr(from, to - from));
}

}  // namespace

std::optional<Place> place_of(const std::vector<TextRun>& runs, std::size_t start) {
  // Finds the first run that starts after the byte and steps back one. With runs [0,5) and [8,12),
  // byte 9 is in the second, while byte 6 lies in the gap and has no place.
  const auto after = std::upper_bound(runs.begin(), runs.end(), start,
                                      [](std::size_t at, const TextRun& r) { return at < r.start; });
  // No run starts at or before the byte; an empty list ends here too, so std::prev has a run to
  // step back to.
  if (after == runs.begin()) return std::nullopt;
  const TextRun& run = *std::prev(after);
  if (run.end <= start) return std::nullopt;
  return Place{run.page, run.paragraph};
}

Result<Span> unit_span(const OffsetIndex& index, std::size_t start, std::size_t end) {
  auto units = index.byte_span_to_units(start, end);
  if (!units) return fail(units.error());
  return Span{saturated_count(units->first), saturated_count(units->second)};
}

Result<DocumentView> build_document_view(const Bench& bench) {
  const OffsetIndex index(bench.text);
  // The order is settled on small entries first, so that each mark, with its
  // strings, is built once and never moved by the sort.
  struct Entry {
    Span span;
    const Protection* protection;
    const BenchFinding* finding;
  };
  // The entries point into the bench's own vectors, which must stay unchanged until the marks are
  // built.
  std::vector<Entry> order;
  order.reserve(bench.protections.size() + bench.findings.size());
  for (const auto& p : bench.protections) {
    auto span = unit_span(index, p.start, p.end);
    // One span that cannot be converted fails the whole view, not just its own mark.
    if (!span) return fail(span.error());
    order.push_back({*span, &p, nullptr});
  }
  for (const auto& f : bench.findings) {
    if (!is_waiting(f) || overlaps_protection(bench.protections, f.start, f.end)) continue;
    auto span = unit_span(index, f.start, f.end);
    if (!span) return fail(span.error());
    order.push_back({*span, nullptr, &f});
  }
  // Protections were added first, and the stable sort keeps them ahead of findings with the same
  // start.
  std::stable_sort(order.begin(), order.end(),
                   [](const Entry& a, const Entry& b) { return a.span.start < b.span.start; });
  std::vector<Mark> marks;
  marks.reserve(order.size());
  for (const Entry& e : order) {
    marks.push_back(e.protection ? protection_mark(*e.protection, e.span, place_of(bench.runs, e.protection->start))
                                 : finding_mark(*e.finding, e.span, place_of(bench.runs, e.finding->start)));
  }
  return DocumentView{bench.text, std::move(marks), bench.name, bench.kind, bench.pages};
}

Result<DocumentView> document_view(StoreSlot& slot, std::uint32_t number) {
  return slot.run([&](Store& store) -> Result<DocumentView> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    return build_document_view(*bench);
  });
}

std::string safe_request_text(const Bench& bench) {
  const std::string_view request = bench.request;
  std::vector<const Protection*> order;
  for (const auto& p : bench.request_protections) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(),
                   [](const Protection* a, const Protection* b) { return a->start < b->start; });
  std::string out;
  std::size_t position = 0;
  for (const Protection* p : order) {
    // In "call Ann now" with a place at [5,8), "call " goes out, then the token, and the walk goes
    // on from byte 8.
    if (p->start >= position && p->start < p->end && p->end <= request.size()) {
      append_clear(out, request, position, p->start);
      out += p->token;
      position = p->end;
      continue;
    }
    // A place that cannot stand as its token: the part of it past the
    // position is covered all the same.
    const std::size_t end = std::min(p->end, request.size());
    // After a place [2,6), an overlapping [4,9) writes nothing and moves the position from 6 to 9,
    // so bytes 6 to 8 are left out. A place that is empty or wholly behind the position changes
    // nothing.
    if (end <= position || p->start >= end) continue;
    if (p->start > position) append_clear(out, request, position, p->start);
    position = end;
  }
  append_clear(out, request, position, request.size());
  return out;
}

}  // namespace quillet
