#include "scanner/general_rules/payment_card.h"

#include "scanner/general_rules/rule_text.h"

#include <string>

namespace quillet {
namespace {

constexpr std::string_view kExplanation =
    "a payment card number: thirteen to nineteen digits that pass the card checksum";

int prefix_value(std::string_view digits, std::size_t length) {
  int value = 0;
  for (std::size_t i = 0; i < length; ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

bool issuer_prefix_ok(std::string_view d) {
  const std::size_t n = d.size();
  const int p1 = prefix_value(d, 1);
  const int p2 = prefix_value(d, 2);
  const int p4 = prefix_value(d, 4);
  if (p1 == 4) return n == 13 || n == 16 || n == 19;
  if (in_range(p2, 51, 55) || in_range(p4, 2221, 2720)) return n == 16;
  if (p2 == 34 || p2 == 37) return n == 15;
  if (p4 == 6011 || p2 == 65 || in_range(p4, 6440, 6499)) return n == 16;
  if (in_range(p4, 3528, 3589)) return n == 16;
  if (in_range(p4, 3000, 3059) || p4 == 3095 || p2 == 36 || p2 == 38 || p2 == 39) return n == 14;
  if (p2 == 62) return n >= 16 && n <= 19;
  return false;
}

}  // namespace

bool card_checksum_ok(std::string_view digits) {
  if (digits.size() < 2) return false;
  int sum = 0;
  bool doubled = false;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (!is_ascii_digit(*it)) return false;
    int value = *it - '0';
    if (doubled) {
      value *= 2;
      if (value > 9) value -= 9;
    }
    sum += value;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

void find_payment_cards(std::string_view text, std::vector<ScanHit>& hits) {
  std::size_t b = 0;
  while (b < text.size()) {
    if (!is_ascii_digit(text[b]) || !starts_clear(text, b)) {
      ++b;
      continue;
    }
    // The run: digits, with a single "-" or space stepped over between two.
    std::string digits;
    std::size_t pos = b;
    for (;;) {
      while (pos < text.size() && is_ascii_digit(text[pos])) digits.push_back(text[pos++]);
      if (pos + 1 < text.size() && (text[pos] == '-' || text[pos] == ' ') &&
          is_ascii_digit(text[pos + 1])) {
        ++pos;
        continue;
      }
      break;
    }
    const std::size_t end = pos;
    if (digits.size() >= 13 && digits.size() <= 19 && ends_clear(text, end) &&
        card_checksum_ok(digits) && issuer_prefix_ok(digits)) {
      hits.push_back(general_rule_hit("payment-card", kExplanation, b, end, MarkState::Protected,
                                      Kind::Account));
    }
    b = end;  // no card is looked for inside a longer run
  }
}

}  // namespace quillet
