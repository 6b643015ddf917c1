/*
 * Finds IBANs by trying each plausible start and testing the ends of the space-separated groups
 * that follow it. A candidate is stripped of spaces, then must pass the length, boundary and
 * checksum tests in that order. Offsets in a hit refer to the original text, spaces included.
 */
#include "scanner/general_rules/iban.h"

#include "scanner/general_rules/rule_text.h"

#include <string>

namespace quillet {
namespace {

constexpr std::string_view kExplanation =
    "an IBAN: the country, the length and its own mod-97 checksum all agree";
constexpr std::size_t kMinLength = 15;
constexpr std::size_t kMaxLength = 34;

bool is_group_char(char c) { return is_ascii_digit(c) || is_ascii_capital(c); }

// Needs at least four characters, or substr(4) throws; the caller's length test ensures that.
// Taking the remainder at every step keeps the number small however long the input is.
bool mod97_is_one(std::string_view compact) {
  const std::string rotated = std::string(compact.substr(4)) + std::string(compact.substr(0, 4));
  unsigned r = 0;
  for (char c : rotated) {
    if (is_ascii_digit(c)) {
      r = (r * 10 + static_cast<unsigned>(c - '0')) % 97;
    } else if (is_ascii_capital(c)) {
      // A letter counts as two digits, A as 10 up to Z as 35, hence the factor 100: with r = 5, a
      // C gives 512 % 97 = 27.
      r = (r * 100 + 10 + static_cast<unsigned>(c - 'A')) % 97;
    } else {
      return false;
    }
  }
  return r == 1;
}

// The ends of the groups from h, each a candidate end. Collection stops once
// the compact form is longer than any IBAN, so the work per start is bounded.
std::vector<std::size_t> group_ends(std::string_view text, std::size_t h) {
  std::vector<std::size_t> ends;
  std::size_t pos = h;
  std::size_t compact_length = 0;
  for (;;) {
    while (pos < text.size() && is_group_char(text[pos])) {
      ++pos;
      ++compact_length;
    }
    ends.push_back(pos);
    if (compact_length > kMaxLength) break;
    if (pos + 1 < text.size() && text[pos] == ' ' && is_group_char(text[pos + 1])) {
      ++pos;
      continue;
    }
    break;
  }
  return ends;
}

}  // namespace

bool could_start_iban(std::string_view text, std::size_t h) {
  return h + 4 <= text.size() && is_ascii_capital(text[h]) && is_ascii_capital(text[h + 1]) &&
         is_ascii_digit(text[h + 2]) && is_ascii_digit(text[h + 3]) && starts_clear(text, h);
}

void find_ibans(std::string_view text, std::vector<ScanHit>& hits) {
  std::size_t h = 0;
  while (h < text.size()) {
    if (!could_start_iban(text, h)) {
      ++h;
      continue;
    }
    const std::vector<std::size_t> ends = group_ends(text, h);
    std::size_t found = 0;
    // Longest first, because a capitalised word after the number is collected as a group too: if
    // 22 characters plus "BIC" fail as 25, the 22 are still tried.
    for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
      const std::string compact = without_white_space(text.substr(h, *it - h));
      if (compact.size() < kMinLength || compact.size() > kMaxLength) continue;
      if (!ends_clear(text, *it)) continue;
      if (!mod97_is_one(compact)) continue;
      found = *it;
      break;
    }
    // Zero can mean "none" because a real end lies at least four bytes after h.
    if (found == 0) {
      ++h;
      continue;
    }
    hits.push_back(
        general_rule_hit("iban", kExplanation, h, found, MarkState::Protected, Kind::Iban));
    h = found;
  }
}

}  // namespace quillet
