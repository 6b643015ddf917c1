/*
 * Decodes and encodes UTF-8 and sorts characters into classes. decode_at is the base of the walks
 * over text: callers add the length it returns to their offset, and that length is at least 1
 * before the end, so the loops finish on malformed bytes too. Most property tests answer ASCII
 * directly and ask ICU for the rest, while several script and mark classes are fixed ranges.
 * Lower-casing decodes, maps each character and encodes the result.
 */
#include "text/utf8.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <vector>

namespace quillet {

DecodedChar decode_at(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return {};
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const unsigned char b0 = s[offset];
  if (b0 < 0x80) return {b0, 1};
  auto cont = [&](std::size_t i) { return i < n && (s[i] & 0xC0) == 0x80; };
  // 0xC0 and 0xC1 are left out as lead bytes because they could only encode characters below 0x80,
  // which must take one byte.
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(offset + 1))
    return {static_cast<char32_t>(((b0 & 0x1F) << 6) | (s[offset + 1] & 0x3F)), 2};
  if (b0 >= 0xE0 && b0 <= 0xEF && cont(offset + 1) && cont(offset + 2)) {
    char32_t cp = ((b0 & 0x0F) << 12) | ((s[offset + 1] & 0x3F) << 6) | (s[offset + 2] & 0x3F);
    // Refuses overlong forms and surrogates: ED A0 80 has the right bit pattern but decodes to
    // 0xD800, which is no scalar value.
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return {cp, 3};
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && cont(offset + 1) && cont(offset + 2) && cont(offset + 3)) {
    char32_t cp = ((b0 & 0x07) << 18) | ((s[offset + 1] & 0x3F) << 12) | ((s[offset + 2] & 0x3F) << 6) |
                  (s[offset + 3] & 0x3F);
    // The lead byte F4 can still reach past U+10FFFF, and F0 can spell a character that fits in
    // three bytes, so the value itself is checked.
    if (cp >= 0x10000 && cp <= 0x10FFFF) return {cp, 4};
  }
  // One byte is consumed, whatever the lead byte promised, so the next decode starts at the byte
  // after it: E0 80 80 gives three replacement characters.
  return {0xFFFD, 1};
}

// Both ends of the text count as boundaries; an offset past the end does not. Inside, it is enough
// that the byte is no continuation byte (10xxxxxx).
bool is_char_boundary(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset == text.size()) return true;
  if (offset > text.size()) return false;
  return (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

std::size_t previous_boundary(std::string_view text, std::size_t offset) {
  if (offset == 0) return 0;
  // For a three-byte character that ends at offset 7, p starts at 6 and steps back over two
  // continuation bytes to 4.
  std::size_t p = offset - 1;
  // At most three continuation bytes precede a lead byte in valid UTF-8.
  for (int i = 0; i < 3 && p > 0 && !is_char_boundary(text, p); ++i) --p;
  return p;
}

bool is_valid_utf8(std::string_view text) { return !first_invalid_utf8_byte(text); }

std::optional<std::size_t> first_invalid_utf8_byte(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const DecodedChar c = decode_at(text, at);
    // The length tells a bad byte from a U+FFFD really written in the text, which decodes with
    // length 3.
    if (c.cp == 0xFFFD && c.length == 1) return at;
    at += c.length;
  }
  return std::nullopt;
}

std::size_t character_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += decode_at(text, i).length) ++n;
  return n;
}

std::vector<char32_t> chars_of(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const DecodedChar d = decode_at(text, i);
    out.push_back(d.cp);
    i += d.length;
  }
  return out;
}

// The size of cp picks one to four bytes; the value is not checked, so callers pass scalar values.
// U+00E9 becomes C3 A9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool is_white_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool is_alphabetic(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_letter_or_digit(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
  // Digits and other numbers are not Alphabetic, so their general category decides.
  const auto cat = u_charType(static_cast<UChar32>(c));
  return cat == U_DECIMAL_DIGIT_NUMBER || cat == U_LETTER_NUMBER || cat == U_OTHER_NUMBER;
}

bool is_word_character(char32_t c) { return c == '_' || is_letter_or_digit(c); }

bool is_joiner(char32_t c) { return c == 0x27 || c == 0x2D || c == 0x2E || c == 0x2F || c == 0x2019; }

bool is_combining_mark(char32_t c) {
  // No character below U+0300 is a combining mark, which spares the lookup for Latin text.
  if (c < 0x300) return false;
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

bool is_edge_mark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06ED) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
         (c >= 0x0E47 && c <= 0x0E4E);
}

bool is_arabic_script(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool is_script_without_word_boundaries(char32_t c) {
  return (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x1000 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF) ||
         (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

bool is_proclitic_letter(char32_t c) {
  return c == 0x0628 || c == 0x0641 || c == 0x0643 || c == 0x0644 || c == 0x0648;
}

bool is_hyphen_form(char32_t c) { return c == 0x2D || c == 0xAD || c == 0x2010; }

bool is_format_control(char32_t c) {
  return c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || c == 0x2060 ||
         c == 0xFEFF;
}

bool is_upper_case(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

bool is_lower_case(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z';
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE);
}

// The result holds at least one character: whenever ICU gives nothing usable, c itself is
// returned. match_at relies on this when it takes the first character of the mapping.
std::u32string lower_mapping(char32_t c) {
  if (c < 0x80) return std::u32string(1, (c >= 'A' && c <= 'Z') ? c + 32 : c);
  // The full mapping is context-free here (no locale, no final-sigma context),
  // which ICU's root locale gives for a lone character.
  UChar src[2];
  int32_t src_len = 0;
  UBool err = false;
  // ICU maps UTF-16 strings, so c is written as one or two units first; err is set when c lies
  // beyond U+10FFFF.
  U16_APPEND(src, src_len, 2, static_cast<UChar32>(c), err);
  if (err) return std::u32string(1, c);
  UChar dst[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = u_strToLower(dst, 8, src, src_len, "", &status);
  if (U_FAILURE(status) || n <= 0 || n > 8) return std::u32string(1, c);
  std::u32string out;
  for (int32_t i = 0; i < n;) {
    UChar32 cp;
    // Reads surrogate pairs back as one character. U+0130 comes out as two: "i" and U+0307.
    U16_NEXT(dst, i, n, cp);
    out.push_back(static_cast<char32_t>(cp));
  }
  return out;
}

std::string to_lower_full(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = decode_at(text, i);
    if (c.cp < 0x80) {
      out.push_back(static_cast<char>((c.cp >= 'A' && c.cp <= 'Z') ? c.cp + 32 : c.cp));
    } else {
      // A mapping may hold several characters or take another number of bytes, so offsets in the
      // result need not match those in the text.
      for (char32_t m : lower_mapping(c.cp)) append_utf8(out, m);
    }
    i += c.length;
  }
  return out;
}

}  // namespace quillet
