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

std::vector<WordSpan> split_words(std::string_view text, FieldSeparator separator) {
  std::vector<WordSpan> words;
  // A word and the space after it take two bytes at least. Room for that many
  // costs address space only; growing the list instead would copy it and
  // touch its pages twice, which in a long document costs more than the split.
  words.reserve(text.size() / 2 + 1);
  FieldReader cells(separator);
  bool line_break = false;
  bool page_break = false;
  bool in_word = false;
  std::size_t start = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const Character c = character_at(text, offset);
    // Every character passes the reader once, so it can follow the quotes.
    const bool between_cells = cells.separates(text[offset]);
    if (c.white_space || between_cells) {
      if (in_word) {
        words.push_back(WordSpan{text.substr(start, offset - start), start, offset, line_break, page_break});
        line_break = false;
        page_break = false;
        in_word = false;
      }
      line_break = line_break || c.cp == U'\n';
      page_break = page_break || c.cp == U'\f';
    } else if (!in_word) {
      in_word = true;
      start = offset;
    }
    offset += c.length;
  }
  if (in_word) words.push_back(WordSpan{text.substr(start), start, text.size(), line_break, page_break});
  return words;
}

}  // namespace quillet
