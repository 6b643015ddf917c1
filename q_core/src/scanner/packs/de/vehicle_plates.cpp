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

bool plate_digits(std::string_view core) { return core.size() <= 4 && all_ascii_digits(core); }

}  // namespace

// Only the shape decides; no list of districts is consulted.
void vehicle_plates(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string_view core = trim_punctuation_and_dots(words[i].text);
    const std::size_t hyphen = core.find('-');
    if (hyphen == std::string_view::npos) continue;
    if (!plate_letters(core.substr(0, hyphen), 3) || !plate_letters(core.substr(hyphen + 1), 2)) {
      continue;
    }
    const WordSpan& digits = words[i + 1];
    if (digits.after_line_break || !plate_digits(trim_punctuation_and_dots(digits.text))) continue;
    hits.push_back(new_pack_hit(german_pack(), "plate", words[i].start, word_end(digits),
                                Kind::Vehicle, MarkState::Protected,
                                "the shape of a German registration plate"));
  }
}

}  // namespace quillet
