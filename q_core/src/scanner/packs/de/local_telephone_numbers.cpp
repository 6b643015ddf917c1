#include "scanner/packs/de/german_detectors.h"

#include "scanner/general_rules/rule_text.h"
#include "scanner/packs/de/german_pack.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace quillet {
namespace {

constexpr std::size_t kMostWordsBack = 6;
constexpr std::size_t kMostFollowingGroups = 3;

bool names_a_telephone(std::string_view word) {
  static constexpr std::array<std::string_view, 8> kWords = {
      "tel", "fax", "mobil", "handy", "telefon", "durchwahl", "rufnummer", "telefonnummer"};
  std::string_view core = trim_punctuation_and_dots(word);
  while (!core.empty() && core.back() == ':') core.remove_suffix(1);
  const std::string lower = to_lower_full(core);
  return std::find(kWords.begin(), kWords.end(), lower) != kWords.end();
}

// A naming word within six words before F, on F's line or, when F opens a
// line, the one before (the walk stops at a word that opens a line).
bool named_before(const std::vector<WordSpan>& words, std::size_t f) {
  for (std::size_t back = 1; back <= kMostWordsBack && back <= f; ++back) {
    const WordSpan& word = words[f - back];
    if (word.after_line_break) return false;
    if (names_a_telephone(word.text)) return true;
  }
  return false;
}

}  // namespace

void local_telephone_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  for (std::size_t f = 0; f < words.size(); ++f) {
    const std::string_view core = trim_punctuation_and_dots(words[f].text);
    if (core.size() < 3 || core.front() != '0' || !all_ascii_digits(core)) continue;
    if (!named_before(words, f)) continue;
    std::size_t last = f;
    while (last + 1 < words.size() && last - f < kMostFollowingGroups &&
           !words[last + 1].after_line_break &&
           all_ascii_digits(trim_punctuation_and_dots(words[last + 1].text))) {
      ++last;
    }
    // Later groups are examined in their turn; overlapping hits are merged by
    // the scan driver.
    hits.push_back(new_pack_hit(german_pack(), "local-phone", words[f].start, word_end(words[last]),
                                Kind::Phone, MarkState::Protected,
                                StaticText("a local telephone number, written after a word that names one")));
  }
}

}  // namespace quillet
