// Byte classes and small text operations that the general rules share. The
// rules read the text as bytes: a byte of 0x80 or above is never an ASCII
// letter or digit, so any non-ASCII character counts as a separator.
#pragma once

#include "scanner/scan_records.h"
#include "text/ascii.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// Non-empty and nothing but 0-9.
bool all_ascii_digits(std::string_view text);
// The value of digits the caller has checked to be 0-9.
std::uint64_t number_of(std::string_view digits);

// True when a value may start at `pos`: the text's start, or a byte before it
// that is not an ASCII letter or digit.
inline bool starts_clear(std::string_view text, std::size_t pos) {
  return pos == 0 || !is_ascii_alnum(text[pos - 1]);
}
// True when a value may end at `pos`: the text's end, or a byte after it that is
// not an ASCII letter or digit.
inline bool ends_clear(std::string_view text, std::size_t pos) {
  return pos >= text.size() || !is_ascii_alnum(text[pos]);
}

// A fixed number of characters from `pos`, each passing `wanted`, where a
// single space (not followed by another) may stand after the counts in
// `space_after`; the byte after the last must not be an ASCII letter or digit.
struct SpacedRun {
  std::string chars;
  std::size_t end = 0;
};
std::optional<SpacedRun> collect_spaced(std::string_view text, std::size_t pos, std::size_t count,
                                        bool (*wanted)(char),
                                        std::initializer_list<std::size_t> space_after);

// Month 1..12 and day 1..its days; February always allows the 29th, since no
// year is consulted.
bool is_day_of_month(int day, int month);

// The digits 0-9 of text[start, end), every other byte dropped.
std::string ascii_digits_of(std::string_view text, std::size_t start, std::size_t end);
// The text with every Unicode White_Space character removed.
std::string without_white_space(std::string_view text);

// A hit of a general rule: source generalRule, no claimants, no agreeing rules.
ScanHit general_rule_hit(std::string_view rule, StaticText explanation, std::size_t start,
                         std::size_t end, MarkState state, Kind kind);

}  // namespace quillet
