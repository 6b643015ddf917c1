#include "ops/asking/payload_check.h"

#include "text/normalize.h"
#include "text/pattern_counts.h"
#include "text/trim.h"
#include "tokens/token_text.h"

#include <algorithm>

namespace quillet {
namespace {

// Sorted, disjoint spans that a match overlaps exactly when it overlaps one of
// the given ones. An empty span stays: a match that strictly contains it
// overlaps it.
std::vector<ByteSpan> merged(std::vector<ByteSpan> spans) {
  std::erase_if(spans, [](const ByteSpan& s) { return s.end < s.start; });
  std::sort(spans.begin(), spans.end(), [](const ByteSpan& a, const ByteSpan& b) { return a.start < b.start; });
  std::vector<ByteSpan> out;
  for (const auto& s : spans) {
    if (!out.empty() && s.start <= out.back().end) {
      out.back().end = std::max(out.back().end, s.end);
    } else {
      out.push_back(s);
    }
  }
  return out;
}

bool overlaps_any(const std::vector<ByteSpan>& disjoint, std::size_t start, std::size_t end) {
  // The first span that ends after the match starts is the only candidate.
  const auto it = std::upper_bound(disjoint.begin(), disjoint.end(), start,
                                   [](std::size_t pos, const ByteSpan& s) { return pos < s.end; });
  return it != disjoint.end() && it->start < end;
}

// Protections that stand on real places of their text.
void add_protected_places(std::vector<ByteSpan>& places, const std::vector<Protection>& protections,
                          std::string_view text, std::size_t offset) {
  for (const auto& p : protections) {
    if (stands_in(p, text)) places.push_back({p.start + offset, p.end + offset});
  }
}

// The protected places of the text and of the request, each at its place in
// the combined text.
std::vector<ByteSpan> protected_places(const Bench& bench) {
  std::vector<ByteSpan> places;
  if (!bench.text.empty()) add_protected_places(places, bench.protections, bench.text, 0);
  if (bench.text.empty() || !is_blank(bench.request)) {
    add_protected_places(places, bench.request_protections, bench.request,
                         request_offset_in_combined_text(bench));
  }
  return places;
}

// The document as the check compares against it: the NFC form of its
// combined text, and the spans where nothing may be counted: tokens already in
// it and the protected places.
struct Reference {
  std::string text;
  std::vector<ByteSpan> excluded;
};

Reference reference_of(const Bench& bench, const std::vector<ByteSpan>& places) {
  // A place that begins or ends inside a normalisation segment hides part of
  // it, so the whole segment counts as hidden: a doubtful place never widens
  // what the payload may hold.
  NfcWithSpans nfc = nfc_with_spans(combined_text(bench), places);
  Reference ref{std::move(nfc.text), std::move(nfc.spans)};
  const std::vector<ByteSpan> tokens = find_tokens(ref.text);
  ref.excluded.insert(ref.excluded.end(), tokens.begin(), tokens.end());
  return ref;
}

std::size_t count_outside_disjoint(std::string_view text, std::string_view search,
                                  const std::vector<ByteSpan>& disjoint) {
  if (search.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t at = text.find(search); at != std::string_view::npos;
       at = text.find(search, at + search.size())) {
    if (!overlaps_any(disjoint, at, at + search.size())) ++count;
  }
  return count;
}

// payloadRefused for the first spelling, in order, that the sent text holds
// outside its tokens more often than the reference outside its excluded spans.
Result<void> check_against(std::string_view payload_text, const Reference& ref,
                           const std::vector<std::string>& spellings) {
  const std::vector<ByteSpan> excluded = merged(ref.excluded);
  // The NFC forms are copies only where they differ: a payload and tens of
  // thousands of plain values are nearly always in NFC already, and a copy
  // of each is held through the whole check.
  std::string sent_nfc;
  std::string_view sent = payload_text;
  if (!is_nfc_text(sent)) sent = sent_nfc = nfc_text(sent);
  const std::vector<ByteSpan> sent_tokens = merged(find_tokens(sent));
  std::vector<std::string> nfc_forms;
  const bool all_nfc = std::all_of(spellings.begin(), spellings.end(),
                                   [](const std::string& spelling) { return is_nfc_text(spelling); });
  if (!all_nfc) {
    nfc_forms.reserve(spellings.size());
    for (const std::string& spelling : spellings) nfc_forms.push_back(nfc_text(spelling));
  }
  const std::vector<std::string>& searched = all_nfc ? spellings : nfc_forms;
  // All spellings in one pass over each text: a table of tens of thousands of
  // values would otherwise search a long text as many times, under the lock.
  const PatternCounts counter(searched);
  const auto allowed = counter.count(ref.text, [&](std::size_t start, std::size_t end) {
    return !overlaps_any(excluded, start, end);
  });
  const auto found = counter.count(sent, [&](std::size_t start, std::size_t end) {
    return !overlaps_any(sent_tokens, start, end);
  });
  for (std::size_t i = 0; i < searched.size(); ++i) {
    if (found[i] > allowed[i]) {
      return fail(payload_refused("a protected value still stands " + std::to_string(found[i]) +
                                  " time(s) where at most " + std::to_string(allowed[i]) + " was expected"));
    }
  }
  return {};
}

}  // namespace

std::size_t count_outside(std::string_view text, std::string_view search, std::vector<ByteSpan> spans) {
  return count_outside_disjoint(text, search, merged(std::move(spans)));
}

Result<void> check_payload(const Payload& payload, const Bench& bench) {
  return check_against(payload.text, reference_of(bench, protected_places(bench)),
                       protected_spellings(bench.tokens));
}

Result<void> check_payload(const Payload& payload, const Bench& bench, PayloadCheckMemo& memo) {
  std::vector<ByteSpan> places = protected_places(bench);
  const bool same = memo.filled && memo.sent == payload.text && memo.text == bench.text &&
                    memo.request == bench.request && memo.places == places &&
                    has_spellings(bench.tokens, memo.spellings);
  if (!same) {
    std::vector<std::string> spellings = protected_spellings(bench.tokens);
    auto checked = check_against(payload.text, reference_of(bench, places), spellings);
    memo = PayloadCheckMemo{true, payload.text, bench.text, bench.request, std::move(places), std::move(spellings),
                            checked ? std::nullopt : std::optional<ApiError>(checked.error())};
  }
  if (memo.refusal) return fail(*memo.refusal);
  return {};
}

}  // namespace quillet
