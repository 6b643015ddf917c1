/*
 * Converts a selection, given in UTF-16 units of the combined text, into byte offsets.
 * combined_range builds that text and converts both ends; locate_selection then decides which part
 * the bytes lie in and, for the request, makes them relative to it. The locked forms find the
 * bench by number and do all their work inside one slot.run, so text and offsets come from the
 * same state. document_range takes another path: it measures against the document's own text and
 * never builds the combined one.
 */
#include "ops/document/selection_place.h"

#include "text/offsets.h"
#include "text/trim.h"
#include "tokens/token_text.h"
#include "ops/document/document_views.h"
#include "ops/store.h"

#include <string>

namespace quillet {
namespace {

struct CombinedRange {
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;
};

// The text is returned along with the offsets because callers go on to snap, convert or search in
// that very string. An empty or reversed span is refused before the text is built.
Result<CombinedRange> combined_range(const Bench& bench, Span span) {
  if (span.start >= span.end) return fail(empty_or_reversed(span));
  CombinedRange out{combined_text(bench)};
  auto start = unit_to_byte_offset(out.text, span.start);
  if (!start) return fail(start.error());
  auto end = unit_to_byte_offset(out.text, span.end);
  if (!end) return fail(end.error());
  out.start = *start;
  out.end = *end;
  return out;
}

}  // namespace

ApiError empty_or_reversed(Span span) {
  return bad_span("empty or reversed selection (" + std::to_string(span.start) + ".." +
                  std::to_string(span.end) + ")");
}

Result<SelectionPlace> locate_selection(const Bench& bench, Span span) {
  auto range = combined_range(bench, span);
  if (!range) return fail(range.error());
  // With a blank request neither rule below applies, and the offsets go out unchanged as document
  // offsets.
  if (!is_blank(bench.request)) {
    const std::size_t r = request_offset_in_combined_text(bench);
    // If the request begins at byte 40, a range of 45..50 becomes 5..10 in the request.
    if (range->start >= r) return SelectionPlace{true, range->start - r, range->end - r};
    // The start is before the request here, so an end past the document means the range touches
    // the separator. With a 20-byte document and r = 40, both 15..25 and 22..30 are refused, while
    // 15..20 passes.
    if (range->end > bench.text.size()) return fail(bad_span(std::string(kCrossesRequestLine)));
  }
  return SelectionPlace{false, range->start, range->end};
}

Result<SelectionPlace> locate_selection_locked(StoreSlot& slot, std::uint32_t number, Span span) {
  return slot.run([&](Store& store) -> Result<SelectionPlace> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    return locate_selection(*bench, span);
  });
}

Result<SnappedSelection> snap_selection_locked(StoreSlot& slot, std::uint32_t number, Span span) {
  return slot.run([&](Store& store) -> Result<SnappedSelection> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    auto place = locate_selection(*bench, span);
    if (!place) return fail(place.error());
    const std::string_view part = place->in_request ? bench->request : bench->text;
    ByteSpan range{place->start, place->end};
    // Snapping sees only the part the selection lies in, so a word can't grow across the separator
    // into the other part.
    const ByteSpan snapped = snap_to_words(part, range.start, range.end);
    if (snapped.start < snapped.end) range = snapped;
    // The snapped range is relative to its part and has to be shifted back before it is turned
    // into units of the combined text. With the request at byte 40, 3..9 is converted as 43..49;
    // document offsets need no shift.
    const std::size_t offset = place->in_request ? request_offset_in_combined_text(*bench) : 0;
    auto units = unit_span(OffsetIndex(combined_text(*bench)), offset + range.start, offset + range.end);
    if (!units) return fail(units.error());
    return SnappedSelection{place->in_request, range, *units};
  });
}

Result<Span> snap_in_combined_locked(StoreSlot& slot, std::uint32_t number, Span span) {
  return slot.run([&](Store& store) -> Result<Span> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    auto range = combined_range(*bench, span);
    if (!range) return fail(range.error());
    ByteSpan snapped = snap_to_words(range->text, range->start, range->end);
    if (snapped.start >= snapped.end) snapped = {range->start, range->end};
    // The index must be built over the same string the bytes were measured in, which is why the
    // range's own copy is used.
    return unit_span(OffsetIndex(range->text), snapped.start, snapped.end);
  });
}

Result<ByteSpan> document_range(const Bench& bench, Span span) {
  if (span.start >= span.end) return fail(empty_or_reversed(span));
  // The result indexes bench.text directly, so callers can compare it with the bounds of the
  // document's protections.
  auto start = unit_to_byte_offset(bench.text, span.start);
  if (!start) return fail(start.error());
  auto end = unit_to_byte_offset(bench.text, span.end);
  if (!end) return fail(end.error());
  if (!stands_in(bench.text, *start, *end)) return fail(bad_span(std::string(kOffCharacterBoundary)));
  return ByteSpan{*start, *end};
}

Result<std::optional<std::string>> token_under_selection_locked(StoreSlot& slot, std::uint32_t number,
                                                                Span span) {
  return slot.run([&](Store& store) -> Result<std::optional<std::string>> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    auto range = combined_range(*bench, span);
    if (!range) return fail(range.error());
    // The range is neither snapped nor tested against the separator, so a token in either part can
    // be found.
    return token_over_span(range->text, range->start, range->end);
  });
}

}  // namespace quillet
