#include "scanner/scan_records.h"

#include "text/utf8.h"

namespace quillet {

ScanHit detector_hit(std::string rule, std::string explanation, std::uint64_t start,
                     std::uint64_t end, MarkState state, Source source, Kind kind) {
  ScanHit hit;
  hit.rule = std::move(rule);
  hit.explanation = std::move(explanation);
  hit.start = start;
  hit.end = end;
  hit.state = state;
  hit.source = source;
  hit.kind = kind;
  return hit;
}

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
    words.push_back(
        WordSpan{text.substr(start, offset - start), start, offset, line_break, page_break});
    line_break = false;
    page_break = false;
  }
  return words;
}

}  // namespace quillet
