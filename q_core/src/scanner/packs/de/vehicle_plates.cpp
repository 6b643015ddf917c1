#include "scanner/packs/de/german_detectors.h"

#include "scanner/general_rules/rule_text.h"
#include "scanner/packs/de/german_pack.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

namespace quillet {
namespace {

bool is_plate_letter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && is_upper_case(c) && is_alphabetic(c));
}

// One to `most` characters, each a capital letter.
bool plate_letters(std::string_view part, std::size_t most) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < part.size();) {
    const DecodedChar c = decode_at(part, i);
    if (!is_plate_letter(c.cp)) return false;
    ++count;
    i += c.length;
  }
  return count >= 1 && count <= most;
}

// One to four digits, with the E of an electric or the H of a historic car.
bool plate_digits(std::string_view core) {
  if (!core.empty() && (core.back() == 'E' || core.back() == 'H')) core.remove_suffix(1);
  return core.size() <= 4 && all_ascii_digits(core);
}

bool plate_digits_after(const std::vector<WordSpan>& words, std::size_t i) {
  return i < words.size() && !words[i].after_line_break && plate_digits(trim_punctuation_and_dots(words[i].text));
}

// "B AB 1234": district and letters as words of their own, written as they
// are. A word of capitals before them on the line makes them part of a
// heading in capitals rather than a plate.
bool spaced_plate_at(const std::vector<WordSpan>& words, std::size_t i) {
  if (i + 2 >= words.size() || words[i + 1].after_line_break) return false;
  if (!plate_letters(words[i].text, 3) || !plate_letters(words[i + 1].text, 2)) return false;
  if (i > 0 && !words[i].after_line_break && !words[i - 1].text.ends_with(':')) {
    const std::string_view before = trim_punctuation_and_dots(words[i - 1].text);
    if (!before.empty() && plate_letters(before, before.size())) return false;
  }
  return plate_digits_after(words, i + 2);
}

void add_plate(const std::vector<WordSpan>& words, std::size_t first, std::size_t last, std::vector<ScanHit>& hits) {
  hits.push_back(new_pack_hit(german_pack(), "plate", words[first].start, word_end(words[last]), Kind::Vehicle,
                              MarkState::Protected, StaticText("the shape of a German registration plate")));
}

}  // namespace

// Only the shape decides; no list of districts is consulted.
void vehicle_plates(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string_view core = trim_punctuation_and_dots(words[i].text);
    const std::size_t hyphen = core.find('-');
    if (hyphen == std::string_view::npos) {
      if (spaced_plate_at(words, i)) add_plate(words, i, i + 2, hits);
      continue;
    }
    if (!plate_letters(core.substr(0, hyphen), 3) || !plate_letters(core.substr(hyphen + 1), 2)) continue;
    if (plate_digits_after(words, i + 1)) add_plate(words, i, i + 1, hits);
  }
}

}  // namespace quillet
