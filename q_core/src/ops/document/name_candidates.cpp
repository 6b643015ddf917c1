/*
 * Gathers possible names in an open document, all within one step on the store. The language pack
 * reports places, which are grouped by exact spelling; each spelling is then searched again in the
 * whole text to get its counts, pages and excerpts. The pack's places therefore decide which words
 * appear and why, while the second search decides how often.
 */
#include "ops/document/name_candidates.h"

#include "platform/checked_math.h"
#include "scanner/registry.h"
#include "text/trim.h"
#include "text/utf8.h"
#include "text/word_search.h"
#include "ops/taught/known_user_name.h"
#include "ops/store.h"
#include "ops/scan_inputs.h"

#include <algorithm>
#include <map>
#include <set>

namespace quillet {
namespace {

constexpr std::size_t kWholeLineCharacters = 160;
constexpr std::size_t kWindowBytes = 70;
constexpr std::size_t kExcerptsPerWord = 3;
constexpr std::string_view kEllipsis = "\u2026";
constexpr std::string_view kBeforeCommaId = "surname-before-a-known-given-name";

struct FirstFind {
  std::string reason_id;
  bool family = false;
};

// The order of the tests matters: both offsets are known to be inside the text before the
// character boundaries are looked up. A place that fails is skipped, not reported.
bool lies_in_text(std::string_view text, const CandidatePlace& place) {
  return place.start <= place.end && place.end <= text.size() &&
         is_char_boundary(text, place.start) && is_char_boundary(text, place.end);
}

// Each word once, keyed by its bytes, with what its first place said.
std::map<std::string, FirstFind> group_by_spelling(std::string_view text,
                                                   const std::vector<CandidatePlace>& found) {
  std::map<std::string, FirstFind> words;
  for (const CandidatePlace& place : found) {
    if (!lies_in_text(text, place)) continue;
    // A later place of the same spelling changes nothing, because try_emplace keeps the entry
    // already there.
    words.try_emplace(std::string(text.substr(place.start, place.end - place.start)),
                      FirstFind{place.reason, place.as_family_name});
  }
  return words;
}

std::uint32_t distinct_pages(const std::vector<ByteSpan>& places, const std::vector<TextRun>& runs) {
  std::set<std::uint32_t> pages;
  for (const ByteSpan& place : places) {
    auto run = std::find_if(runs.begin(), runs.end(), [&](const TextRun& r) {
      return r.start <= place.start && place.start < r.end;
    });
    if (run != runs.end()) pages.insert(run->page);
  }
  // Places outside every run add no page, so a text without runs counts as one page.
  return pages.empty() ? 1 : saturated_count(pages.size());
}

NameCandidate candidate_for(std::string_view text, const std::vector<TextRun>& runs,
                            const std::string& word, const FirstFind& first) {
  NameCandidate c;
  c.word = word;
  c.family = first.family;
  // Grouping is by bytes but this search ignores case: "Stone" and "STONE" stay two candidates,
  // and each counts the places of both.
  const std::vector<ByteSpan> places = find_ignoring_case(text, word);
  c.places = saturated_count(places.size());
  c.pages = distinct_pages(places, runs);
  for (std::size_t i = 0; i < places.size() && i < kExcerptsPerWord; ++i)
    c.excerpts.push_back(line_excerpt(text, places[i].start, places[i].end));
  // Every reason id other than the comma one gets the given-name wording.
  c.reason = first.reason_id == kBeforeCommaId ? kBeforeCommaReason : kAfterGivenNameReason;
  return c;
}

std::vector<NameCandidate> candidates_in(Store& s, const Bench& bench) {
  const std::string text = bench.text;
  UserNameTest is_user_name = known_user_name_test(user_names_for_scan(s.vault, bench.profile));
  const auto words = group_by_spelling(text, pack_name_candidates(text, bench.pack, is_user_name));
  std::vector<NameCandidate> out;
  for (const auto& [word, first] : words) out.push_back(candidate_for(text, bench.runs, word, first));
  // The map hands the words over in byte order, and the stable sort keeps that order among equal
  // counts.
  std::stable_sort(out.begin(), out.end(), [](const NameCandidate& a, const NameCandidate& b) {
    return a.places > b.places;
  });
  return out;
}

}  // namespace

Result<std::vector<NameCandidate>> name_candidates(std::uint32_t session, StoreSlot& slot) {
  return slot.run([&](Store& s) -> Result<std::vector<NameCandidate>> {
    const Bench* bench = find_bench(s, session);
    if (!bench) return fail(invalid_session());
    return candidates_in(s, *bench);
  });
}

std::string line_excerpt(std::string_view text, std::size_t start, std::size_t end) {
  // At start 0 the subtraction would wrap and make rfind search the whole text, so that case is
  // answered directly.
  const std::size_t before = start == 0 ? std::string_view::npos : text.rfind('\n', start - 1);
  const std::size_t line_start = before == std::string_view::npos ? 0 : before + 1;
  const std::size_t after = text.find('\n', end);
  const std::size_t line_end = after == std::string_view::npos ? text.size() : after;
  const std::string_view line = text.substr(line_start, line_end - line_start);
  if (character_count(line) <= kWholeLineCharacters) return std::string(trim_white_space(line));

  // With a line starting at 100, a word at 150 keeps the line start, while one at 300 cuts at 230.
  // The cut then moves outwards to a character boundary, so the window may be slightly wider than
  // 70 bytes.
  std::size_t from = start >= line_start + kWindowBytes ? start - kWindowBytes : line_start;
  while (from > line_start && !is_char_boundary(text, from)) --from;
  std::size_t to = line_end - end > kWindowBytes ? end + kWindowBytes : line_end;
  while (to < line_end && !is_char_boundary(text, to)) ++to;
  std::string out;
  if (from != line_start) out += kEllipsis;
  out += trim_white_space(text.substr(from, to - from));
  if (to != line_end) out += kEllipsis;
  return out;
}

}  // namespace quillet
