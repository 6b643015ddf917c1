#include "scanner/packs/de/german_detectors.h"

#include "scanner/general_rules/rule_text.h"
#include "scanner/packs/de/german_pack.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

#include <array>

namespace quillet {
namespace {

bool is_postcode(std::string_view core) { return core.size() == 5 && all_ascii_digits(core); }

bool is_street(std::string_view word) {
  static constexpr std::array<std::string_view, 11> kEndings = {
      "straße", "strasse", "str.", "str", "weg", "platz", "allee", "gasse", "ring", "damm", "ufer"};
  const std::string lower = to_lower_full(trim_punctuation_and_dots(word));
  for (std::string_view ending : kEndings) {
    if (lower.ends_with(ending)) return true;
  }
  return false;
}

// The word before a street ("Berliner Straße") belongs to it when it is
// capitalised, is no common capitalised word and ends no phrase.
bool extends_street(const WordSpan& before, const WordSpan& street) {
  const std::string_view core = trim_punctuation_and_dots(before.text);
  return !core.empty() && starts_with_upper_case_letter(core) &&
         !in_list_exactly(german_pack().non_name_words, core) &&
         !ends_with_any(before.text, ",.:") && !street.after_line_break;
}

}  // namespace

// Line breaks are not looked at: a street at the end of one line and the
// postcode at the start of the next make one address.
void street_addresses(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (!is_postcode(trim_punctuation_and_dots(words[i].text))) continue;
    const std::string_view town = trim_punctuation_and_dots(words[i + 1].text);
    if (town.empty() || !starts_with_upper_case_letter(town)) continue;
    std::size_t start = i;
    if (i >= 2 && looks_like_number(trim_punctuation_and_dots(words[i - 1].text)) &&
        is_street(words[i - 2].text)) {
      start = i - 2;
      if (i >= 3 && extends_street(words[i - 3], words[i - 2])) start = i - 3;
    }
    hits.push_back(new_pack_hit(
        german_pack(), "address", words[start].start, word_end(words[i + 1]), Kind::Address,
        MarkState::Suggested,
        "a postcode and a town, with a street before them \u2014 an address, if this one is a "
        "person's"));
  }
}

}  // namespace quillet
