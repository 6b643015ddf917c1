#include "documents/pdf/pdf_syntax.h"

#include "text/ascii.h"
#include "text/utf8.h"

namespace quillet::pdf {

namespace {

// The end of the run of white space starting at `i` (`i` when none starts
// there). Dictionaries also collapse NUL, which is not Unicode white space.
std::size_t space_run_end(std::string_view text, std::size_t i, bool nul_too = false) {
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (!(b == 0 ? nul_too : is_white_space(static_cast<char32_t>(b)))) break;
      ++i;
      continue;
    }
    const DecodedChar d = decode_at(text, i);
    if (d.length == 0 || !is_white_space(d.cp)) break;
    i += d.length;
  }
  return i;
}

std::optional<std::uint32_t> digits_value(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    if (!is_ascii_digit(c)) return std::nullopt;
    if (__builtin_mul_overflow(value, 10u, &value) ||
        __builtin_add_overflow(value, static_cast<std::uint32_t>(c - '0'), &value))
      return std::nullopt;
  }
  return value;
}

}  // namespace

bool is_pdf_space(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool is_pdf_delimiter(char c) {
  switch (c) {
    case '%': case '(': case ')': case '/': case '<': case '>':
    case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

unsigned hex_value(char c) {
  if (c <= '9') return static_cast<unsigned>(c - '0');
  if (c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return static_cast<unsigned>(c - 'a' + 10);
}

std::string read_hex_string(std::string_view text, std::size_t& at) {
  std::string digits;
  while (at < text.size() && text[at] != '>') {
    if (is_hex_digit(text[at])) digits.push_back(text[at]);
    ++at;
  }
  if (at < text.size()) ++at;
  return digits;
}

std::optional<std::size_t> find_keyword(std::string_view bytes, std::size_t start,
                                        std::string_view keyword, bool delimiter_before) {
  std::size_t from = start;
  while (from <= bytes.size()) {
    const std::size_t pos = bytes.find(keyword, from);
    if (pos == std::string_view::npos) return std::nullopt;
    const std::size_t end = pos + keyword.size();
    bool counts = pos != 0;
    if (counts) {
      const char before = bytes[pos - 1];
      counts = is_pdf_space(before) ||
               (delimiter_before && before != '/' && is_pdf_delimiter(before));
    }
    if (counts && end < bytes.size())
      counts = is_pdf_space(bytes[end]) || is_pdf_delimiter(bytes[end]);
    if (counts) return pos;
    from = end;
  }
  return std::nullopt;
}

std::string lenient_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Lengths and second-byte ranges of well-formed UTF-8; a broken
    // sequence is replaced as a whole up to the byte that breaks it.
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) len = 2;
    else if (lead == 0xE0) { len = 3; lo = 0xA0; }
    else if (lead >= 0xE1 && lead <= 0xEC) len = 3;
    else if (lead == 0xED) { len = 3; hi = 0x9F; }
    else if (lead >= 0xEE && lead <= 0xEF) len = 3;
    else if (lead == 0xF0) { len = 4; lo = 0x90; }
    else if (lead >= 0xF1 && lead <= 0xF3) len = 4;
    else if (lead == 0xF4) { len = 4; hi = 0x8F; }
    std::size_t good = len == 0 ? 0 : 1;
    while (good > 0 && good < len && i + good < n) {
      const auto b = static_cast<unsigned char>(bytes[i + good]);
      const unsigned char l = good == 1 ? lo : 0x80;
      const unsigned char h = good == 1 ? hi : 0xBF;
      if (b < l || b > h) break;
      ++good;
    }
    if (len != 0 && good == len) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      i += good == 0 ? 1 : good;
    }
  }
  return out;
}

std::string normalize_dictionary(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '(') {
      std::size_t depth = 0;
      while (i < n) {
        const char s = text[i];
        if (s == '\\') {
          out.push_back(s);
          if (i + 1 < n) out.push_back(text[i + 1]);
          i += 2;
          continue;
        }
        out.push_back(s);
        ++i;
        if (s == '(') {
          ++depth;
        } else if (s == ')') {
          if (--depth == 0) break;
        }
      }
      continue;
    }
    if (c == '<') {
      if (i + 1 < n && text[i + 1] == '<') {
        out.append("<<");
        i += 2;
        continue;
      }
      std::size_t close = text.find('>', i + 1);
      const std::size_t end = close == std::string_view::npos ? n : close + 1;
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    const std::size_t run_end = space_run_end(text, i, true);
    if (run_end > i) {
      const bool drop = out.empty() || run_end == n || is_pdf_delimiter(out.back()) ||
                        is_pdf_delimiter(text[run_end]);
      if (!drop) out.push_back(' ');
      i = run_end;
      continue;
    }
    const std::size_t len = decode_at(text, i).length;
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

std::optional<std::uint32_t> number_after(std::string_view text) {
  const std::size_t start = space_run_end(text, 0);
  std::size_t end = start;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  return digits_value(text.substr(start, end - start));
}

std::optional<std::uint32_t> number_after_key(std::string_view text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  return number_after(text.substr(at + key.size()));
}

std::optional<std::uint32_t> token_number(std::string_view token) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  return digits_value(token);
}

std::vector<std::string_view> split_text_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t i = space_run_end(text, 0);
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && space_run_end(text, end) == end) end += decode_at(text, end).length;
    pieces.push_back(text.substr(i, end - i));
    i = space_run_end(text, end);
  }
  return pieces;
}

}  // namespace quillet::pdf
