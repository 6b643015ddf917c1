#include "scanner/packs/de/german_detectors.h"

#include "scanner/general_rules/rule_text.h"
#include "scanner/packs/de/german_pack.h"
#include "scanner/word_tests.h"
#include "text/utf8.h"

#include <array>
#include <optional>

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

// A house number: "14", "14-16", "3/5", or digits with a letter ("14a").
bool is_house_number(std::string_view core) {
  if (looks_like_number(core)) return true;
  return core.size() >= 2 && core.size() <= 5 && is_ascii_letter(core.back()) &&
         all_ascii_digits(core.substr(0, core.size() - 1));
}

// The letter of a house number written apart: the "b" of "Hauptstr. 3 b".
bool is_house_letter(std::string_view core) { return core.size() == 1 && is_ascii_letter(core.front()); }

std::string_view core_of(const WordSpan& word) { return trim_punctuation_and_dots(word.text); }

// The street and house number that end right before the postcode at p.
std::optional<std::size_t> street_before(const std::vector<WordSpan>& words, std::size_t p) {
  if (p < 2) return std::nullopt;
  std::size_t number = p - 1;
  if (is_house_letter(core_of(words[number])) && number >= 2 && is_house_number(core_of(words[number - 1]))) {
    --number;
  } else if (!is_house_number(core_of(words[number]))) {
    return std::nullopt;
  }
  if (!is_street(words[number - 1].text)) return std::nullopt;
  return number - 1;
}

// A town of two words ("Bad Säckingen", "Lutherstadt Wittenberg"): the second
// stands on the same line, capitalised, and is no common capitalised word.
bool town_goes_on(const WordSpan& town, const WordSpan& next) {
  const std::string_view core = core_of(next);
  return !next.after_line_break && !next.after_page_break && !ends_with_any(town.text, ",.:;") &&
         !next.text.ends_with(':') && !core.empty() && starts_with_upper_case_letter(core) &&
         !in_list_exactly(german_pack().non_name_words, core);
}

}  // namespace

// Line breaks are not looked at: a street at the end of one line and the
// postcode at the start of the next make one address.
void street_addresses(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (!is_postcode(core_of(words[i]))) continue;
    const std::string_view town = core_of(words[i + 1]);
    if (town.empty() || !starts_with_upper_case_letter(town)) continue;
    std::size_t start = i;
    if (const std::optional<std::size_t> street = street_before(words, i)) {
      start = *street;
      if (*street >= 1 && extends_street(words[*street - 1], words[*street])) start = *street - 1;
    }
    std::size_t last = i + 1;
    if (last + 1 < words.size() && town_goes_on(words[last], words[last + 1])) ++last;
    hits.push_back(new_pack_hit(
        german_pack(), "address", words[start].start, word_end(words[last]), Kind::Address,
        MarkState::Suggested,
        StaticText("a postcode and a town, with a street before them \u2014 an address, if this one is a "
                   "person's")));
  }
}

}  // namespace quillet
