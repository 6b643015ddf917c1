// The byte and text classes of PDF syntax and the small lookups on
// normalised dictionary texts that every layer of the PDF reader shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::pdf {

// NUL, TAB, LF, FF, CR and space.
bool is_pdf_space(char c);
// % ( ) / < > [ ] { }
bool is_pdf_delimiter(char c);

bool is_hex_digit(char c);
// The value of a hex digit (is_hex_digit holds).
unsigned hex_value(char c);
// The hex digits of a hex string whose "<" stands before `at`, other bytes
// skipped; `at` ends after its ">" (or at the end of the text).
std::string read_hex_string(std::string_view text, std::size_t& at);

// The first match of `keyword` at or after `start` that stands alone: PDF
// white space before it (or, when `delimiter_before`, a delimiter other than
// "/"), and white space, a delimiter or the end after it.
std::optional<std::size_t> find_keyword(std::string_view bytes, std::size_t start,
                                        std::string_view keyword, bool delimiter_before);

// Bytes as text, every invalid UTF-8 sequence replaced by U+FFFD.
std::string lenient_text(std::string_view bytes);

// White space (and NUL) collapsed outside strings, so "/Type /Catalog" reads as
// "/Type/Catalog" and every later test is a plain substring search.
std::string normalize_dictionary(std::string_view text);

// Leading white space skipped, then a run of ASCII digits as a u32.
std::optional<std::uint32_t> number_after(std::string_view text);
// The number right after the first occurrence of `key`.
std::optional<std::uint32_t> number_after_key(std::string_view text, std::string_view key);
// A whole token as a decimal u32, "+" allowed in front.
std::optional<std::uint32_t> token_number(std::string_view token);

// The pieces of `text` between runs of white space (Unicode White_Space).
std::vector<std::string_view> split_text_space(std::string_view text);

}  // namespace quillet::pdf
