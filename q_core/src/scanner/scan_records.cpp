#include "scanner/scan_records.h"

#include "text/utf8.h"

namespace quillet {

std::vector<WordSpan> split_words(std::string_view text) {
  std::vector<WordSpan> words;
  bool line_break = false;
  bool page_break = false;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const DecodedChar c = decode_at(text, offset);
    if (is_white_space(c.cp)) {
      line_break = line_break || c.cp == U'\n';
      page_break = page_break || c.cp == U'\f';
      offset += c.length;
      continue;
    }
    const std::size_t start = offset;
    offset += c.length;
    while (offset < text.size()) {
      const DecodedChar next = decode_at(text, offset);
      if (is_white_space(next.cp)) break;
      offset += next.length;
    }
    words.push_back(WordSpan{text.substr(start, offset - start), start, offset, line_break,
                             page_break});
    line_break = false;
    page_break = false;
  }
  return words;
}

}  // namespace quillet
