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

namespace {

struct Character {
  char32_t cp = 0;
  std::size_t length = 0;
  bool white_space = false;
};

// The character at `offset` and whether it is white space; an ASCII byte,
// nearly every byte of most texts, needs neither the decoder nor the tables.
Character character_at(std::string_view text, std::size_t offset) {
  const auto byte = static_cast<unsigned char>(text[offset]);
  if (byte < 0x80) return {byte, 1, byte == ' ' || (byte >= 0x09 && byte <= 0x0D)};
  const DecodedChar c = decode_at(text, offset);
  return {c.cp, c.length, is_white_space(c.cp)};
}

}  // namespace

std::vector<WordSpan> split_words(std::string_view text) {
  std::vector<WordSpan> words;
  bool line_break = false;
  bool page_break = false;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const Character c = character_at(text, offset);
    if (c.white_space) {
      line_break = line_break || c.cp == U'\n';
      page_break = page_break || c.cp == U'\f';
      offset += c.length;
      continue;
    }
    const std::size_t start = offset;
    offset += c.length;
    while (offset < text.size()) {
      const Character next = character_at(text, offset);
      if (next.white_space) break;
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
