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

}  // namespace quillet
