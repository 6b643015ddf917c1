#include "scanner/scan_records.h"

#include "platform/large_pages.h"
#include "text/utf8.h"

namespace quillet {

ScanHit detector_hit(std::string rule, SharedText explanation, std::uint64_t start,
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

bool is_ascii_white_space(unsigned char byte) { return byte == ' ' || (byte >= 0x09 && byte <= 0x0D); }

bool is_ascii_in_word(unsigned char byte) { return byte < 0x80 && !is_ascii_white_space(byte); }

// The character at `offset` and whether it is white space; an ASCII byte,
// nearly every byte of most texts, needs neither the decoder nor the tables.
Character character_at(std::string_view text, std::size_t offset) {
  const auto byte = static_cast<unsigned char>(text[offset]);
  if (byte < 0x80) return {byte, 1, is_ascii_white_space(byte)};
  const DecodedChar c = decode_at(text, offset);
  return {c.cp, c.length, is_white_space(c.cp)};
}

}  // namespace

WordSpan WordReader::word(std::size_t start, std::size_t end, bool line_break, bool page_break) const {
  return WordSpan{text_.substr(start, end - start), static_cast<std::uint32_t>(start), line_break, page_break};
}

std::optional<WordSpan> WordReader::next() {
  bool line_break = line_break_;
  bool page_break = page_break_;
  bool in_word = false;
  std::size_t start = 0;
  const bool cells = cells_.reads_cells();
  while (offset_ < text_.size()) {
    // Most bytes of a text are ASCII inside a word; where no cells are read
    // they need only a look.
    if (in_word && !cells) {
      while (offset_ < text_.size() && is_ascii_in_word(static_cast<unsigned char>(text_[offset_]))) ++offset_;
      if (offset_ == text_.size()) break;
    }
    const std::size_t at = offset_;
    const Character c = character_at(text_, at);
    offset_ += c.length;
    // Every character passes the reader once, so it can follow the quotes.
    const bool between_cells = cells_.separates(text_[at]);
    if (c.white_space || between_cells) {
      // The white space after a word counts towards the next one.
      line_break_ = c.cp == U'\n';
      page_break_ = c.cp == U'\f';
      if (in_word) return word(start, at, line_break, page_break);
      line_break = line_break || line_break_;
      page_break = page_break || page_break_;
    } else if (!in_word) {
      in_word = true;
      start = at;
    }
  }
  line_break_ = false;
  page_break_ = false;
  if (in_word) return word(start, text_.size(), line_break, page_break);
  return std::nullopt;
}

std::vector<WordSpan> split_words(std::string_view text, FieldSeparator separator) {
  std::vector<WordSpan> words;
  // A word and the space after it take two bytes at least. Room for that many
  // costs address space only; growing the list instead would copy it and
  // touch its pages twice, which in a long document costs more than the split.
  words.reserve(text.size() / 2 + 1);
  advise_large_pages(words);
  WordReader reader(text, separator);
  while (std::optional<WordSpan> word = reader.next()) words.push_back(*word);
  return words;
}

}  // namespace quillet
