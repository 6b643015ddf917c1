#include "scanner/general_rules/national_identity.h"

#include "scanner/general_rules/payment_card.h"
#include "scanner/general_rules/rule_text.h"

#include <optional>

namespace quillet {
namespace {

constexpr std::string_view kExplanationCheckOk =
    "a national identity number: a real date, four digits, and the published check digit comes out";
constexpr std::string_view kExplanationCheckWrong =
    "a national identity number: a real date and four digits. Its check digit does not come out, "
    "which changes nothing about hiding it";

bool digits_at(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return false;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!is_ascii_digit(text[i])) return false;
  }
  return true;
}

int number_at(std::string_view text, std::size_t pos, std::size_t count) {
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// The end of the date that starts at j: YYYYMMDD with a year 1850..2100, else
// YYMMDD of any year.
std::optional<std::size_t> date_end(std::string_view text, std::size_t j) {
  if (digits_at(text, j, 8) && (j + 8 >= text.size() || !is_ascii_digit(text[j + 8]))) {
    const int year = number_at(text, j, 4);
    if (year >= 1850 && year <= 2100 &&
        is_day_of_month(number_at(text, j + 6, 2), number_at(text, j + 4, 2))) {
      return j + 8;
    }
  }
  if (digits_at(text, j, 6) &&
      is_day_of_month(number_at(text, j + 4, 2), number_at(text, j + 2, 2))) {
    return j + 6;
  }
  return std::nullopt;
}

bool luhn_of_last_ten_ok(std::string_view text, std::size_t j, std::size_t end) {
  const std::string digits = ascii_digits_of(text, j, end);
  return card_checksum_ok(std::string_view(digits).substr(digits.size() - 10));
}

// Twelve digits with no separator ("198112289874"): a date of birth from
// 1850 on and four digits. Without the separator an order or account number
// can have that shape too, so the check digit must come out.
std::optional<std::size_t> unseparated_number_end(std::string_view text, std::size_t j) {
  if (!digits_at(text, j, 12) || !ends_clear(text, j + 12)) return std::nullopt;
  const int year = number_at(text, j, 4);
  if (year < 1850 || year > 2100 || !is_day_of_month(number_at(text, j + 6, 2), number_at(text, j + 4, 2))) {
    return std::nullopt;
  }
  if (!luhn_of_last_ten_ok(text, j, j + 12)) return std::nullopt;
  return j + 12;
}

std::optional<std::size_t> number_end(std::string_view text, std::size_t j) {
  if (const auto end = unseparated_number_end(text, j)) return end;
  const std::optional<std::size_t> date = date_end(text, j);
  if (!date) return std::nullopt;
  const std::size_t sep = *date;
  if (sep >= text.size() || (text[sep] != '-' && text[sep] != '+')) return std::nullopt;
  if (!digits_at(text, sep + 1, 4)) return std::nullopt;
  const std::size_t end = sep + 5;
  if (!ends_clear(text, end)) return std::nullopt;
  return end;
}

}  // namespace

void find_national_identity_numbers(std::string_view text, std::vector<ScanHit>& hits) {
  std::size_t j = 0;
  while (j < text.size()) {
    // The number opens with a digit; most places are passed over on that alone.
    const std::optional<std::size_t> end =
        is_ascii_digit(text[j]) && starts_clear(text, j) ? number_end(text, j) : std::nullopt;
    if (!end) {
      ++j;
      continue;
    }
    const bool check_ok = luhn_of_last_ten_ok(text, j, *end);
    hits.push_back(general_rule_hit("national identity number",
                                    check_ok ? StaticText(kExplanationCheckOk) : StaticText(kExplanationCheckWrong), j,
                                    *end, MarkState::Protected, Kind::TaxId));
    j = *end;
  }
}

}  // namespace quillet
