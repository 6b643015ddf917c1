/*
 * Chooses the byte that splits a delimited text into cells, and holds the quote-aware state
 * machine behind that choice. The file name is checked first; then the first line is read once per
 * candidate, each time with a fresh reader, and the highest count wins. Counting goes through
 * FieldReader itself, so quoted separators are left out of the count.
 */
#include "scanner/field_separator.h"

#include "text/ascii.h"

#include <array>
#include <cstddef>

namespace quillet {

bool FieldReader::read(char byte) {
  if (byte == '\n') {
    at_cell_start_ = true;
    quoted_ = false;
    quote_seen_ = false;
    return false;
  }
  if (quoted_) {
    if (!quote_seen_) {
      quote_seen_ = byte == '"';
      return false;
    }
    // A quote is judged only by the byte after it. In "a;b";c the first semicolon is skipped,
    // while the second ends the quoted state and falls through to the separator test.
    quote_seen_ = false;
    if (byte == '"') return false;  // "" stands for one quote
    quoted_ = false;                // the cell's closing quote came before this byte
  }
  if (byte == separator_) {
    at_cell_start_ = true;
    return true;
  }
  if (at_cell_start_ && byte == ' ') return false;
  if (at_cell_start_ && byte == '"') quoted_ = true;
  at_cell_start_ = false;
  return false;
}

FieldSeparator field_separator_of(std::string_view text) {
  const std::string_view header = text.substr(0, text.find('\n'));
  static constexpr std::array<FieldSeparator, 3> kCandidates = {FieldSeparator::Tab, FieldSeparator::Semicolon,
                                                                FieldSeparator::Comma};
  FieldSeparator best = FieldSeparator::None;
  std::size_t best_count = 0;
  for (const FieldSeparator candidate : kCandidates) {
    FieldReader reader(candidate);
    std::size_t count = 0;
    for (const char byte : header) count += reader.separates(byte) ? 1 : 0;
    // The strict comparison makes the order of kCandidates the tie-break.
    if (count > best_count) {
      best = candidate;
      best_count = count;
    }
  }
  return best;
}

FieldSeparator field_separator_for(std::string_view file_name, std::string_view text) {
  constexpr std::string_view kSuffix = ".csv";
  if (file_name.size() < kSuffix.size()) return FieldSeparator::None;
  const std::string_view end = file_name.substr(file_name.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    if (ascii_lower(end[i]) != kSuffix[i]) return FieldSeparator::None;
  }
  return field_separator_of(text);
}

}  // namespace quillet
