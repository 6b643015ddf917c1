#include "scanner/packs/en/english_detectors.h"

#include "scanner/general_rules/rule_text.h"
#include "scanner/packs/en/english_pack.h"
#include "scanner/word_tests.h"

namespace quillet {
namespace {

constexpr std::size_t kMostWordsBack = 6;

// "1AA": a digit and two letters.
bool is_inward_code(std::string_view core) {
  return core.size() == 3 && is_ascii_digit(core[0]) && is_ascii_letter(core[1]) &&
         is_ascii_letter(core[2]);
}

// "SW1A", "M1", "EC1A", "B33": one or two letters, one or two digits, at most
// one letter.
bool is_outward_code(std::string_view core) {
  if (core.size() < 2 || core.size() > 4) return false;
  std::size_t i = 0;
  const auto run = [&](bool (*in_class)(char), std::size_t most) {
    std::size_t n = 0;
    while (i < core.size() && n < most && in_class(core[i])) {
      ++i;
      ++n;
    }
    return n;
  };
  if (run(is_ascii_letter, 2) == 0) return false;
  if (run(is_ascii_digit, 2) == 0) return false;
  run(is_ascii_letter, 1);
  return i == core.size();
}

// Back from the outward code over capitalised words (town, street) to a
// house number; a label ending in ":" or any other word stops the walk.
std::size_t address_start(const std::vector<WordSpan>& words, std::size_t outward) {
  for (std::size_t back = 1; back <= kMostWordsBack && back <= outward; ++back) {
    const WordSpan& word = words[outward - back];
    if (word.text.ends_with(':')) break;
    if (looks_like_number(word.text)) return outward - back;
    const std::string_view core = trim_punctuation_and_dots(word.text);
    if (core.empty() || !starts_with_upper_case_letter(core)) break;
  }
  return outward;
}

}  // namespace

// Line breaks are not looked at: an address may span lines.
void uk_addresses(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (!is_inward_code(trim_punctuation_and_dots(words[i].text))) continue;
    if (!is_outward_code(trim_punctuation_and_dots(words[i - 1].text))) continue;
    const std::size_t start = address_start(words, i - 1);
    hits.push_back(new_pack_hit(
        english_pack(), "address", words[start].start, word_end(words[i]), Kind::Address,
        MarkState::Suggested,
        StaticText("a postcode at the end of a line, with a town and a street before it \u2014 an address, "
                   "if this one is a person's")));
  }
}

}  // namespace quillet
