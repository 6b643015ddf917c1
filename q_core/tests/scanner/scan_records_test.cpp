/*
 * Checks how split_words cuts a text into words, each with its byte offset and flags for a line or
 * page break before it. The first test compares these fields for plain text; the second adds a
 * field separator and checks which separators part words and which stay inside a quoted cell. Both
 * also check that a word's start and end fit its text.
 */
#include "scanner/scan_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// An expected word. The start counts bytes, not characters, and the end is not listed because it
// follows from the start and the text's size.
struct Word {
  std::string text;
  std::uint64_t start;
  bool line_break;
  bool page_break;
};

TEST(SplitWords, WordsOffsetsAndBreakFlags) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Word> words;
  };
  // A carriage return alone parts words without setting the line flag; in "\r\n" it is the line
  // feed that sets it. In the last case "Jörg" takes 5 bytes and U+00A0 takes 2, so "Öz" starts at
  // 7; its 3 bytes and the 3 of U+3000 put "Ü" at 13.
  const std::vector<Case> cases = {
      {"line feed", "Anna\nBerg", {{"Anna", 0, false, false}, {"Berg", 5, true, false}}},
      {"form feed", "Anna \f Berg", {{"Anna", 0, false, false}, {"Berg", 7, false, true}}},
      {"white space only", " \t\n\f ", {}},
      {"empty", "", {}},
      {"carriage return alone",
       "Anna\rBerg",
       {{"Anna", 0, false, false}, {"Berg", 5, false, false}}},
      {"crlf is a line break",
       "Anna\r\nBerg",
       {{"Anna", 0, false, false}, {"Berg", 6, true, false}}},
      {"leading break counts for the first word", "\nAnna", {{"Anna", 1, true, false}}},
      {"breaks after the last word go nowhere", "Anna\n\f ", {{"Anna", 0, false, false}}},
      {"a break after a word counts for the next only",
       "Anna\nBerg Karl",
       {{"Anna", 0, false, false}, {"Berg", 5, true, false}, {"Karl", 10, false, false}}},
      {"punctuation stays",
       "Herr Berg, bitte.",
       {{"Herr", 0, false, false}, {"Berg,", 5, false, false}, {"bitte.", 11, false, false}}},
      // U+00A0 and U+3000 are white space; multi-byte words keep byte offsets.
      {"unicode white space",
       "Jörg\u00a0Öz\u3000Ü",
       {{"Jörg", 0, false, false}, {"Öz", 7, false, false}, {"Ü", 13, false, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<WordSpan> words = split_words(c.text);
    // Stops the case on a wrong count, as the loop below indexes both lists.
    ASSERT_EQ(words.size(), c.words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(words[i].text, c.words[i].text);
      EXPECT_EQ(words[i].start, c.words[i].start);
      EXPECT_EQ(words[i].end(), c.words[i].start + c.words[i].text.size());
      EXPECT_EQ(words[i].after_line_break, c.words[i].line_break);
      EXPECT_EQ(words[i].after_page_break, c.words[i].page_break);
    }
  }
}

// In a delimited text a separator between cells parts words like white
// space; one inside a quoted cell is part of its word.
TEST(SplitWords, CellsOfADelimitedText) {
  struct Case {
    const char* name;
    std::string text;
    FieldSeparator separator;
    std::vector<std::string> words;
  };
  // Quotes stay in the words, and white space parts words even inside a quoted cell. In the
  // escaped case the doubled quotes do not close the cell, so the comma in "b,c" stays and only
  // the one after the closing quote parts. A quote left open counts up to the line feed, so the
  // comma in "Anna,Berg" parts again. Empty cells give no empty words.
  const std::vector<Case> cases = {
      {"semicolons", "Garc\u00eda Ruiz;12345678Z;1990-03-04", FieldSeparator::Semicolon,
       {"Garc\u00eda", "Ruiz", "12345678Z", "1990-03-04"}},
      {"commas with a quoted cell", "\"Ruiz, Ana\",12345678Z", FieldSeparator::Comma,
       {"\"Ruiz,", "Ana\"", "12345678Z"}},
      {"an escaped quote keeps the cell open", "\"a \"\"b,c\"\" d\",e", FieldSeparator::Comma,
       {"\"a", "\"\"b,c\"\"", "d\"", "e"}},
      {"a quote inside a cell opens nothing", "5\" Monitor,Berg", FieldSeparator::Comma,
       {"5\"", "Monitor", "Berg"}},
      {"a quote left open ends with its line", "\"open,cell\nAnna,Berg", FieldSeparator::Comma,
       {"\"open,cell", "Anna", "Berg"}},
      {"empty cells", "a;;b", FieldSeparator::Semicolon, {"a", "b"}},
      {"tabs", "a\tb", FieldSeparator::Tab, {"a", "b"}},
      {"no separator", "Ruiz;12345678Z", FieldSeparator::None, {"Ruiz;12345678Z"}},
      {"another separator's character stays", "Ruiz,Ana;4711", FieldSeparator::Semicolon, {"Ruiz,Ana", "4711"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words;
    for (const WordSpan& w : split_words(c.text, c.separator)) {
      // The offsets must point into the original text, separators included, and give back the same
      // word.
      EXPECT_EQ(std::string_view(c.text).substr(w.start, w.end() - w.start), w.text);
      words.emplace_back(w.text);
    }
    EXPECT_EQ(words, c.words);
  }
  // A separator parts words but breaks no line.
  const std::vector<WordSpan> words = split_words("a;b\nc", FieldSeparator::Semicolon);
  // "b" follows only the separator and "c" follows the line feed, so the flag must differ between
  // words[1] and words[2].
  ASSERT_EQ(words.size(), 3u);
  EXPECT_FALSE(words[1].after_line_break);
  EXPECT_TRUE(words[2].after_line_break);
}

}  // namespace
}  // namespace quillet
