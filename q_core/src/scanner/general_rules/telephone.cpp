#include "scanner/general_rules/telephone.h"

#include "scanner/general_rules/rule_text.h"

#include <optional>

namespace quillet {
namespace {

constexpr std::string_view kExplanationIntl =
    "a telephone number in international form (+\u2026), which nothing else looks like";
constexpr std::string_view kExplanationLocal =
    "a number in local telephone form \u2014 but an order or invoice number can look the same, so "
    "your word decides";
constexpr std::size_t kMinDigits = 8;
constexpr std::size_t kMaxDigits = 15;

bool is_separator(char c) {
  return c == ' ' || c == '(' || c == ')' || c == '-' || c == '.' || c == '/';
}

// An area code in brackets brings a space beside a bracket ("+1 (555) 123",
// "+49 (0)30 12"): such a pair is stepped over like one separator, or the
// number would end at its country code and leave in clear.
bool is_bracket_pair(char a, char b) { return (a == ' ' && b == '(') || (a == ')' && b == ' '); }

enum class Form { International, Local };

std::optional<Form> candidate_at(std::string_view text, std::size_t s) {
  if (s + 1 >= text.size() || !is_ascii_digit(text[s + 1])) return std::nullopt;
  if (text[s] == '+') return Form::International;
  if (text[s] == '0' && text.substr(s, 3) != "000" && starts_clear(text, s)) return Form::Local;
  return std::nullopt;
}

// "01.02.2023": three parts of 1-2, 1-2 and 4 digits whose first two are a day
// and a month.
bool reads_as_date(std::string_view span) {
  const std::size_t first = span.find('.');
  if (first == std::string_view::npos) return false;
  const std::size_t second = span.find('.', first + 1);
  if (second == std::string_view::npos || span.find('.', second + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view day = span.substr(0, first);
  const std::string_view month = span.substr(first + 1, second - first - 1);
  const std::string_view year = span.substr(second + 1);
  if (day.empty() || day.size() > 2 || month.empty() || month.size() > 2 || year.size() != 4) {
    return false;
  }
  for (std::string_view part : {day, month, year}) {
    for (char c : part) {
      if (!is_ascii_digit(c)) return false;
    }
  }
  const auto value = [](std::string_view digits) {
    int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
  };
  return is_day_of_month(value(day), value(month));
}

// The end of the number that starts at s, when it has 8 to 15 digits. The
// collection gives up past fifteen digits, so each start costs bounded work.
std::optional<std::size_t> number_end(std::string_view text, std::size_t s, Form form) {
  std::size_t count = form == Form::Local ? 1 : 0;
  std::size_t pos = s + 1;
  std::size_t end = pos;
  while (pos < text.size()) {
    if (is_ascii_digit(text[pos])) {
      if (++count > kMaxDigits) return std::nullopt;
      end = ++pos;
    } else if (is_separator(text[pos]) && pos + 1 < text.size() && is_ascii_digit(text[pos + 1])) {
      ++pos;
    } else if (pos + 2 < text.size() && is_bracket_pair(text[pos], text[pos + 1]) &&
               is_ascii_digit(text[pos + 2])) {
      pos += 2;
    } else {
      break;
    }
  }
  if (count < kMinDigits) return std::nullopt;
  if (reads_as_date(text.substr(s, end - s))) return std::nullopt;
  if (!ends_clear(text, end)) return std::nullopt;
  return end;
}

}  // namespace

void find_telephone_numbers(std::string_view text, std::vector<ScanHit>& hits) {
  std::size_t s = 0;
  while (s < text.size()) {
    const std::optional<Form> form = candidate_at(text, s);
    const std::optional<std::size_t> end = form ? number_end(text, s, *form) : std::nullopt;
    if (!end) {
      ++s;
      continue;
    }
    if (*form == Form::International) {
      hits.push_back(general_rule_hit("phone-intl", kExplanationIntl, s, *end, MarkState::Protected,
                                      Kind::Phone));
    } else {
      hits.push_back(general_rule_hit("phone-local", kExplanationLocal, s, *end,
                                      MarkState::Suggested, Kind::Phone));
    }
    s = *end;
  }
}

}  // namespace quillet
