#include "scanner/general_rules/payment_card.h"

#include "scanner/general_rules/iban.h"
#include "scanner/general_rules/rule_text.h"

#include <string>
#include <utility>
#include <vector>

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

namespace {

bool is_card(std::string_view digits) {
  return digits.size() >= 13 && digits.size() <= 19 && card_checksum_ok(digits) && issuer_prefix_ok(digits);
}

// "DE11 2345 6789 …": the groups after an IBAN's first group are the rest of
// that IBAN, whether its check comes out or not; a card read out of them would
// be no card.
bool continues_iban(std::string_view text, std::size_t b) {
  return b >= 5 && text[b - 1] == ' ' && could_start_iban(text, b - 5);
}

}  // namespace

// A run of digits may hold more than one card, or a card and the digits after
// it ("4111 1111 1111 1111 12/27"): a card whose own digits pass stands,
// whatever digits follow it after a separator. No card is looked for after
// the start of a group that does not begin one.
void find_payment_cards(std::string_view text, std::vector<ScanHit>& hits) {
  std::size_t b = 0;
  std::string digits;
  std::vector<std::pair<std::size_t, std::size_t>> groups;  // (end in the text, digits so far)
  while (b < text.size()) {
    if (!is_ascii_digit(text[b]) || !starts_clear(text, b)) {
      ++b;
      continue;
    }
    // The run: digits, with a single "-" or space stepped over between two.
    digits.clear();
    groups.clear();
    std::size_t pos = b;
    for (;;) {
      while (pos < text.size() && is_ascii_digit(text[pos])) digits.push_back(text[pos++]);
      groups.emplace_back(pos, digits.size());
      if (pos + 1 < text.size() && (text[pos] == '-' || text[pos] == ' ') && is_ascii_digit(text[pos + 1])) {
        ++pos;
        continue;
      }
      break;
    }
    const std::size_t end = pos;
    if (continues_iban(text, b)) {
      b = end;
      continue;
    }
    // Cards from the run's start, each taking the most groups that pass, the
    // next one starting with the group after it. A card holds nineteen digits
    // at most, so only the groups within that reach are tried.
    std::size_t first = 0;       // the first group of the card being looked for
    std::size_t from_digit = 0;  // its first digit in `digits`
    std::size_t from = b;        // and its start in the text
    while (first < groups.size()) {
      std::size_t found = groups.size();
      for (std::size_t last = first; last < groups.size(); ++last) {
        const std::size_t count = groups[last].second - from_digit;
        if (count > 19) break;
        // The run's own end must be clear; a group end inside it is followed by a separator.
        if (last + 1 == groups.size() && !ends_clear(text, end)) break;
        if (is_card(std::string_view(digits).substr(from_digit, count))) found = last;
      }
      if (found == groups.size()) break;
      hits.push_back(general_rule_hit("payment-card", kExplanation, from, groups[found].first,
                                      MarkState::Protected, Kind::Account));
      first = found + 1;
      if (first < groups.size()) {
        from_digit = groups[found].second;
        from = groups[found].first + 1;
      }
    }
    b = end;
  }
}

}  // namespace quillet
