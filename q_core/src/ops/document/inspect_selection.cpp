/*
 * Describes a selection against the protections, findings and vault values that touch it.
 * inspect_selection gathers the known values and the bench in one locked step, and view_of does
 * the rest: it locates the selection in the text or the request, checks the range, and fills the
 * view. Coverage is judged on the selection as made, while the reported span and the token check
 * use the one snapped to words. Positions are bytes within one side until the side's offset is
 * added and they become units of the combined text.
 */
#include "ops/document/inspect_selection.h"

#include "text/normalize.h"
#include "text/offsets.h"
#include "text/trim.h"
#include "text/utf8.h"
#include "tokens/token_text.h"
#include "ops/document/document_views.h"
#include "ops/store.h"
#include "ops/scan_inputs.h"
#include "ops/document/selection_place.h"

#include <algorithm>
#include <utility>

namespace quillet {
namespace {

// A place of the working text: a protection or a finding.
struct Placed {
  ByteSpan span;
  Kind kind = Kind::Custom;
  const Protection* protection = nullptr;  // null for a finding
};

// The side of the document a selection works on (text or request), and where it starts in
// the combined text.
struct WorkingText {
  std::string_view text;
  std::vector<Placed> protections;
  std::vector<Placed> findings;
  std::size_t offset = 0;
};

// The result holds views and pointers into the bench, so it must not outlive the locked step. The
// request side gets no findings, so only protections can give a kind there.
WorkingText working_text(const Bench& bench, bool in_request) {
  WorkingText w;
  const auto& protections = in_request ? bench.request_protections : bench.protections;
  for (const auto& p : protections) w.protections.push_back({{p.start, p.end}, p.kind, &p});
  if (in_request) {
    w.text = bench.request;
    w.offset = request_offset_in_combined_text(bench);
  } else {
    w.text = bench.text;
    for (const auto& f : bench.findings) w.findings.push_back({{f.start, f.end}, f.kind, nullptr});
  }
  return w;
}

// Ranges are half-open, so touching is not overlapping: for a selection [5, 10), a place [10, 12)
// is left out and [9, 12) is met. The sort gives places_cover the order it needs.
std::vector<Placed> overlapping_by_start(const std::vector<Placed>& places, ByteSpan range) {
  std::vector<Placed> met;
  for (const auto& p : places)
    if (p.span.start < range.end && range.start < p.span.end) met.push_back(p);
  std::stable_sort(met.begin(), met.end(),
                   [](const Placed& a, const Placed& b) { return a.span.start < b.span.start; });
  return met;
}

std::vector<ByteSpan> spans_of(const std::vector<Placed>& places) {
  std::vector<ByteSpan> spans;
  for (const auto& p : places) spans.push_back(p.span);
  return spans;
}

// The one value every place has, if they agree.
template <class Field>
auto common(const std::vector<Placed>& places, Field field) -> std::optional<decltype(field(places[0]))> {
  // Having no places counts as no agreement, and this also keeps places[0] from being read on an
  // empty list.
  if (places.empty()) return std::nullopt;
  auto first = field(places[0]);
  for (const auto& p : places)
    if (!(field(p) == first)) return std::nullopt;
  return first;
}

// Empty in two cases: the places don't cover the range, or they cover it with differing kinds.
std::optional<Kind> covering_kind(std::string_view text, ByteSpan range, const std::vector<Placed>& met) {
  if (!places_cover(text, range, spans_of(met))) return std::nullopt;
  return common(met, [](const Placed& p) { return p.kind; });
}

std::vector<std::string> holders_of(const std::vector<KnownValue>& known, std::string_view text) {
  std::vector<std::string> holders;
  // Keyed by holder and number, so two values of one holder list that holder twice, while two
  // spellings of one value list it once. The views point into known, which outlives them.
  std::vector<std::pair<std::string_view, std::uint32_t>> seen;
  for (const auto& value : known) {
    if (!same_normalised_text(value.spelling, text)) continue;
    const std::pair<std::string_view, std::uint32_t> key{value.holder, value.number};
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;  // another spelling of it
    seen.push_back(key);
    holders.push_back(value.holder);
  }
  return holders;
}

SelectionView blank_view(Span selection) {
  SelectionView view;
  view.blank = true;
  view.span = selection;
  return view;
}

Result<SelectionView> view_of(const Bench& bench, const std::vector<KnownValue>& known, Span selection) {
  auto place = locate_selection(bench, selection);
  if (!place) return fail(place.error());
  if (place->in_request && is_blank(bench.request)) return fail(bad_span(std::string(kNoSuchRequest)));
  const WorkingText w = working_text(bench, place->in_request);
  const ByteSpan range{place->start, place->end};
  // Checked before the substr below, whose length would wrap round if start lay after end.
  if (range.start > range.end || range.end > w.text.size() || !is_char_boundary(w.text, range.start) ||
      !is_char_boundary(w.text, range.end))
    return fail(bad_span(std::string(kOffCharacterBoundary)));
  const std::string_view selected = w.text.substr(range.start, range.end - range.start);
  // Leaves before snapping, so a blank selection comes back with the span the caller gave.
  if (is_blank(selected)) return blank_view(selection);

  SelectionView view;
  ByteSpan snapped = snap_to_words(w.text, range.start, range.end);
  // Snapping can leave nothing; the selection as made then stands in for it.
  if (snapped.start >= snapped.end) snapped = range;
  const std::string combined = combined_text(bench);
  const OffsetIndex units(combined);
  // With a request starting at byte 100 of the combined text, a snapped range [4, 9) is looked up
  // as [104, 109).
  auto span = unit_span(units, w.offset + snapped.start, w.offset + snapped.end);
  if (!span) return fail(span.error());
  view.span = *span;
  if (auto before = word_before(w.text, snapped.start)) {
    auto before_span = unit_span(units, w.offset + before->start, w.offset + before->end);
    if (!before_span) return fail(before_span.error());
    view.word_before = *before_span;
  }

  const std::vector<Placed> met = overlapping_by_start(w.protections, range);
  const bool covered = places_cover(w.text, range, spans_of(met));
  if (covered) {
    // places_cover has refused an empty list, so met has at least one entry, and these come from
    // w.protections, so the pointer is never null.
    for (const auto& p : met) view.tokens.push_back(p.protection->token);
    view.source = common(met, [](const Placed& p) { return p.protection->source; });
    view.reason = common(met, [](const Placed& p) { return p.protection->reason; }).value_or("");
  } else {
    // Also taken when no protection meets the selection; protected_spans then stays empty.
    for (const auto& p : met) {
      auto cut = unit_span(units, w.offset + p.span.start, w.offset + p.span.end);
      if (!cut) return fail(cut.error());
      view.protected_spans.push_back(*cut);
    }
  }
  // Findings are asked when the protections don't cover the selection, but also when they cover it
  // with mixed kinds. If the findings give no single kind either, it is Custom.
  view.kind = covering_kind(w.text, range, met)
                  .or_else([&] { return covering_kind(w.text, range, overlapping_by_start(w.findings, range)); })
                  .value_or(Kind::Custom);
  view.holders = holders_of(known, selected);
  // Counts on the selection's own side only, using the text as selected and not the snapped words.
  // The count is capped so the cast can't wrap.
  view.occurrences = static_cast<std::uint32_t>(std::min<std::size_t>(
      find_ignoring_case(w.text, selected).size(), 0xFFFFFFFFu));
  view.on_token = token_over_span(w.text, snapped.start, snapped.end).has_value();
  return view;
}

}  // namespace

// For "Anna Berg" selected as [0, 9) with places [0, 4) and [5, 9), the gap at byte 4 is a space
// and `at` ends at 9, so it is covered. With only [0, 4), "Berg" is left over and it is not.
bool places_cover(std::string_view text, ByteSpan selection, const std::vector<ByteSpan>& sorted) {
  if (sorted.empty()) return false;
  std::size_t at = selection.start;  // the selection's text before `at` is accounted for
  for (const auto& place : sorted) {
    // A place reaching beyond the selection means no cover: selecting "nna" inside a protected
    // "Anna" is reported as a cut through protected_spans, not through tokens.
    if (place.start < selection.start || place.end > selection.end) return false;
    // The first test keeps the subtraction from wrapping when a place starts before the end of an
    // earlier one.
    if (place.start > at && !is_blank(text.substr(at, place.start - at))) return false;
    // A place nested in an earlier one must not pull `at` back: after [0, 9), a place [2, 4)
    // leaves it at 9.
    at = std::max(at, place.end);
  }
  return is_blank(text.substr(at, selection.end - at));
}

Result<SelectionView> inspect_selection(StoreSlot& slot, std::uint32_t session, Span selection) {
  return slot.run([&](Store& store) -> Result<SelectionView> {
    const Bench* bench = find_bench(store, session);
    const std::optional<std::string> profile = bench ? bench->profile : std::nullopt;
    // The flag tells an absent conversation from one numbered 0, since value_or gives 0 for both.
    const std::vector<KnownValue> known =
        known_values_for_scan(store.vault, profile, store.open_conversation.has_value(),
                              store.open_conversation.value_or(0));
    // Looked up again so that no bench pointer from before the vault call is used after it. An
    // unknown session is refused here, having gone through that call without a profile.
    bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    return view_of(*bench, known, selection);
  });
}

}  // namespace quillet
