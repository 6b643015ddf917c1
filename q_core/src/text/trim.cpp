/*
 * Both functions step over decoded characters, since a white space character may take several
 * bytes. single_spaced trims first, then copies what remains.
 */
#include "text/trim.h"

#include "text/utf8.h"

namespace quillet {

std::string_view trim_white_space(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const DecodedChar c = decode_at(text, start);
    if (!is_white_space(c.cp)) break;
    start += c.length;
  }
  std::size_t end = text.size();
  while (end > start) {
    const std::size_t prev = previous_boundary(text, end);
    if (!is_white_space(decode_at(text, prev).cp)) break;
    end = prev;
  }
  return text.substr(start, end - start);
}

std::string single_spaced(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  std::string out;
  out.reserve(trimmed.size());
  bool in_space = false;
  for (std::size_t i = 0; i < trimmed.size();) {
    const DecodedChar c = decode_at(trimmed, i);
    const bool space = is_white_space(c.cp);
    // The space is written when the next word begins, so a tab and two spaces between words give
    // one space.
    if (!space && in_space) out.push_back(' ');
    if (!space) out.append(trimmed.substr(i, c.length));
    in_space = space;
    i += c.length;
  }
  return out;
}

}  // namespace quillet
