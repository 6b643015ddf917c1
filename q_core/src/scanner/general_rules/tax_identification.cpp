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

struct Collected {
  std::array<int, kLength> digits{};
  std::size_t end = 0;
};

// Eleven digits from n; a single space may follow the 2nd, 5th or 8th digit.
std::optional<Collected> collect(std::string_view text, std::size_t n) {
  Collected out;
  std::size_t count = 0;
  std::size_t pos = n;
  while (count < kLength) {
    if (pos >= text.size()) return std::nullopt;
    const char c = text[pos];
    if (is_ascii_digit(c)) {
      out.digits[count++] = c - '0';
      ++pos;
      continue;
    }
    const bool space_allowed = count == 2 || count == 5 || count == 8;
    if (c == ' ' && space_allowed && (pos + 1 >= text.size() || text[pos + 1] != ' ')) {
      ++pos;
      continue;
    }
    return std::nullopt;
  }
  if (!ends_clear(text, pos)) return std::nullopt;
  out.end = pos;
  return out;
}

// Of the first ten digits, exactly one occurs two or three times and none more.
bool digit_counts_ok(const std::array<int, kLength>& b) {
  std::array<int, 10> counts{};
  for (std::size_t i = 0; i < 10; ++i) ++counts[static_cast<std::size_t>(b[i])];
  int repeated = 0;
  for (int count : counts) {
    if (count > 3) return false;
    if (count >= 2) ++repeated;
  }
  return repeated == 1;
}

int mod11_10_check_digit(const std::array<int, kLength>& b) {
  int p = 10;
  for (std::size_t i = 0; i < 10; ++i) {
    int s = (b[i] + p) % 10;
    if (s == 0) s = 10;
    p = (2 * s) % 11;
  }
  const int check = 11 - p;
  return check == 10 ? 0 : check;
}

bool is_tax_identification_number(const std::array<int, kLength>& b) {
  return b[0] != 0 && digit_counts_ok(b) && mod11_10_check_digit(b) == b[10];
}

}  // namespace

void find_tax_identification_numbers(std::string_view text, std::vector<ScanHit>& hits) {
  std::size_t n = 0;
  while (n < text.size()) {
    if (starts_clear(text, n)) {
      const std::optional<Collected> found = collect(text, n);
      if (found && is_tax_identification_number(found->digits)) {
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
