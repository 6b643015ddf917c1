// UTF-8 decoding and the character classes that word search, the scanner and
// the readers share. Every test is on Unicode scalar values; properties come
// from ICU so they follow the Unicode version ICU ships.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct DecodedChar {
  char32_t cp = 0;
  std::size_t length = 0;  // bytes; 0 only at the end of the text
};

// Decodes the character that starts at `offset` in valid UTF-8. Past the end
// gives {0, 0}. On a byte that starts no valid sequence gives {U+FFFD, 1}.
DecodedChar decode_at(std::string_view text, std::size_t offset);
// The start of the character that ends at `offset` (offset > 0).
std::size_t previous_boundary(std::string_view text, std::size_t offset);
bool is_char_boundary(std::string_view text, std::size_t offset);
bool is_valid_utf8(std::string_view text);
// The offset of the first byte that starts no valid sequence.
std::optional<std::size_t> first_invalid_utf8_byte(std::string_view text);
void append_utf8(std::string& out, char32_t cp);
// Characters (scalar values), not bytes; a byte that starts no valid sequence
// counts as one.
std::size_t character_count(std::string_view text);
// The characters of the text, each byte that starts no valid sequence as
// U+FFFD.
std::vector<char32_t> chars_of(std::string_view text);

// Character classes.
bool is_white_space(char32_t c);        // Unicode White_Space
bool is_letter_or_digit(char32_t c);    // ASCII alnum, Alphabetic, Nd, Nl, No
bool is_alphabetic(char32_t c);         // ASCII letters and Alphabetic (no digits)
bool is_word_character(char32_t c);     // letter or digit, or "_"
bool is_joiner(char32_t c);             // ' - . / U+2019
bool is_combining_mark(char32_t c);     // general category M
bool is_edge_mark(char32_t c);
bool is_arabic_script(char32_t c);
bool is_script_without_word_boundaries(char32_t c);
bool is_proclitic_letter(char32_t c);
bool is_hyphen_form(char32_t c);
bool is_format_control(char32_t c);
bool is_upper_case(char32_t c);         // Uppercase property
bool is_lower_case(char32_t c);         // Lowercase property

// The full lower-case mapping of one character (one to three characters).
std::u32string lower_mapping(char32_t c);
// The whole text lower-cased with the full mapping.
std::string to_lower_full(std::string_view text);

}  // namespace quillet
