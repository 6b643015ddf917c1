/*
 * Supplies the parsing steps that the general rules build on, from collecting and converting
 * digits to checking dates and filling in a hit. The functions keep no state between calls. Digit
 * handling works on single bytes, whereas white space is recognised on decoded characters.
 * Positions in a stripped copy no longer match the source text, so callers must keep the original
 * offsets themselves.
 */
#include "scanner/general_rules/rule_text.h"

#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace quillet {

bool all_ascii_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_digit);
}

// Up to 19 digits always fit; a longer run can wrap around silently.
std::uint64_t number_of(std::string_view digits) {
  std::uint64_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value;
}

// With count 5 and space_after {2}, "12 345" yields the chars "12345" and an end six bytes after
// pos, while "12  345" yields nothing. The loop stops at the last wanted character, so a space
// after it is never taken into the run.
std::optional<SpacedRun> collect_spaced(std::string_view text, std::size_t pos, std::size_t count,
                                        bool (*wanted)(char),
                                        std::initializer_list<std::size_t> space_after) {
  SpacedRun run;
  while (run.chars.size() < count) {
    if (pos >= text.size()) return std::nullopt;
    const char c = text[pos];
    if (wanted(c)) {
      run.chars.push_back(c);
      ++pos;
      continue;
    }
    // Stepping over a space leaves run.chars unchanged, so this count would allow a second one
    // too; the look at the next byte below rules that out.
    const bool space_allowed =
        std::find(space_after.begin(), space_after.end(), run.chars.size()) != space_after.end();
    if (c == ' ' && space_allowed && (pos + 1 >= text.size() || text[pos + 1] != ' ')) {
      ++pos;
      continue;
    }
    return std::nullopt;
  }
  if (!ends_clear(text, pos)) return std::nullopt;
  run.end = pos;
  return run;
}

bool is_day_of_month(int day, int month) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return false;
  return day >= 1 && day <= kDays[static_cast<std::size_t>(month - 1)];
}

std::string ascii_digits_of(std::string_view text, std::size_t start, std::size_t end) {
  std::string digits;
  end = std::min(end, text.size());
  for (std::size_t i = start; i < end; ++i) {
    if (is_ascii_digit(text[i])) digits.push_back(text[i]);
  }
  return digits;
}

std::string without_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t offset = 0;
  while (offset < text.size()) {
    const DecodedChar c = decode_at(text, offset);
    if (!is_white_space(c.cp)) out.append(text.substr(offset, c.length));
    // Moving by the decoded length keeps a multi-byte character in one piece, whether it is copied
    // or dropped.
    offset += c.length;
  }
  return out;
}

ScanHit general_rule_hit(std::string_view rule, StaticText explanation, std::size_t start,
                         std::size_t end, MarkState state, Kind kind) {
  return detector_hit(std::string(rule), explanation, start, end, state,
                      Source::GeneralRule, kind);
}

}  // namespace quillet
