/*
 * Finds eleven-digit tax numbers, written whole or in spaced groups, and adds a protected hit for
 * each. A candidate passes on three tests of its digits alone: no leading zero, the repeat pattern
 * of the first ten, and a last digit equal to the one computed from them.
 */
#include "scanner/general_rules/tax_identification.h"

#include "scanner/general_rules/rule_text.h"

#include <array>
#include <optional>

namespace quillet {
namespace {

constexpr std::string_view kExplanation =
    "an eleven-digit tax identification number: its check digit comes out and its digits have the "
    "shape the office gives them";
constexpr std::size_t kLength = 11;

// Of the first ten digits, exactly one occurs two or three times and none more.
bool digit_counts_ok(std::string_view b) {
  // 1123456789 passes, as only the 1 repeats; 0123456789 has no repeat and 1122345678 has two, so
  // both fail.
  std::array<int, 10> counts{};
  for (std::size_t i = 0; i < 10; ++i) ++counts[static_cast<std::size_t>(b[i] - '0')];
  int repeated = 0;
  for (int count : counts) {
    if (count > 3) return false;
    if (count >= 2) ++repeated;
  }
  return repeated == 1;
}

// Each digit is folded into p, which stays between 1 and 10: a sum of 0 becomes 10, and twice 1 to
// 10 is never a multiple of 11. A first digit 1 gives s = 1 and p = 2.
int mod11_10_check_digit(std::string_view b) {
  int p = 10;
  for (std::size_t i = 0; i < 10; ++i) {
    int s = (b[i] - '0' + p) % 10;
    if (s == 0) s = 10;
    p = (2 * s) % 11;
  }
  const int check = 11 - p;
  return check == 10 ? 0 : check;
}

// Needs eleven ASCII digits, since the characters index the count table directly.
bool is_tax_identification_number(std::string_view b) {
  return b[0] != '0' && digit_counts_ok(b) && mod11_10_check_digit(b) == b[10] - '0';
}

}  // namespace

void find_tax_identification_numbers(std::string_view text, std::vector<ScanHit>& hits) {
  std::size_t n = 0;
  while (n < text.size()) {
    if (is_ascii_digit(text[n]) && starts_clear(text, n)) {
      // Written 2-3-3-3 or whole.
      const std::optional<SpacedRun> found =
          collect_spaced(text, n, kLength, is_ascii_digit, {2, 5, 8});
      if (found && is_tax_identification_number(found->chars)) {
        hits.push_back(general_rule_hit("tax identification number", kExplanation, n, found->end,
                                        MarkState::Protected, Kind::TaxId));
        n = found->end;
        continue;
      }
    }
    ++n;
  }
}

}  // namespace quillet
