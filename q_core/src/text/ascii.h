// ASCII byte classes. Formats that are ASCII by definition (URLs, token texts,
// PDF syntax, identifiers read as bytes) test bytes with these: a byte of 0x80
// or above is never an ASCII letter or digit.
#pragma once

namespace quillet {

inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_capital(char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_ascii_small(char c) { return c >= 'a' && c <= 'z'; }
inline bool is_ascii_letter(char c) { return is_ascii_capital(c) || is_ascii_small(c); }
inline bool is_ascii_alnum(char c) { return is_ascii_letter(c) || is_ascii_digit(c); }
// An ASCII capital as its small letter; every other byte as it is.
inline char ascii_lower(char c) { return is_ascii_capital(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace quillet
