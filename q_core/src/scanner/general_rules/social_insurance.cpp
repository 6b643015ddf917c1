/*
 * Finds twelve-character insurance numbers in a text and adds a protected hit for each. The scan
 * tries each place that opens with a digit, collects a run that may be spaced, and keeps it only
 * when its shape, its day and month and its weighted digit sum all hold. After a hit the scan
 * resumes at its end.
 */
#include "scanner/general_rules/social_insurance.h"

#include "scanner/general_rules/rule_text.h"

#include <array>
#include <optional>

namespace quillet {
namespace {

constexpr std::string_view kExplanation =
    "a social-insurance number: an area number, a birth date, the first letter of a birth name "
    "and a check digit that comes out";
constexpr std::size_t kLength = 12;

int digit(char c) { return c - '0'; }

// Reads places 0 to 11 unchecked, so the caller must pass all twelve characters. Digits and letter
// are tested first because the arithmetic below relies on them.
bool shape_and_check_ok(std::string_view c) {
  for (std::size_t i = 0; i < 8; ++i) {
    if (!is_ascii_digit(c[i])) return false;
  }
  if (!is_ascii_capital(c[8])) return false;
  for (std::size_t i = 9; i < kLength; ++i) {
    if (!is_ascii_digit(c[i])) return false;
  }
  const int day = digit(c[2]) * 10 + digit(c[3]);
  const int month = digit(c[4]) * 10 + digit(c[5]);
  if (!is_day_of_month(day, month)) return false;

  // The letter counts as two digits, 'A' as 0 and 1, 'J' as 1 and 0, so the eleven characters
  // before the check digit give twelve digits to weigh.
  const int letter = c[8] - 'A' + 1;
  const std::array<int, 12> digits = {digit(c[0]), digit(c[1]), digit(c[2]), digit(c[3]),
                                      digit(c[4]), digit(c[5]), digit(c[6]), digit(c[7]),
                                      letter / 10, letter % 10, digit(c[9]), digit(c[10])};
  static constexpr std::array<int, 12> kWeights = {2, 1, 2, 5, 7, 1, 2, 1, 2, 1, 2, 1};
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int product = digits[i] * kWeights[i];
    // The digits of the product are added, not the product: 9 times 7 is 63 and adds 9.
    sum += product / 10 + product % 10;
  }
  return sum % 10 == digit(c[11]);
}

}  // namespace

void find_social_insurance_numbers(std::string_view text, std::vector<ScanHit>& hits) {
  std::size_t p = 0;
  while (p < text.size()) {
    // The number opens with a digit; most places of a text are passed over
    // on that alone.
    if (is_ascii_digit(text[p]) && starts_clear(text, p)) {
      // A single space may follow the 2nd, 8th and 9th character.
      const std::optional<SpacedRun> found =
          collect_spaced(text, p, kLength, is_ascii_alnum, {2, 8, 9});
      if (found && shape_and_check_ok(found->chars)) {
        hits.push_back(general_rule_hit("social-insurance number", kExplanation, p, found->end,
                                        MarkState::Protected, Kind::SocialInsuranceNo));
        p = found->end;
        continue;
      }
    }
    ++p;
  }
}

}  // namespace quillet
