/*
 * Checks how plain UTF-8 text becomes a document of runs, pages and paragraphs, and which input is
 * refused. Form feeds divide pages and pairs of line feeds divide paragraphs, yet the separators
 * stay in the text, so run offsets index the text as returned. The tests go through read_text,
 * except the one on time, which needs its own clock to move.
 */
#include "documents/plain_text.h"

#include "document_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillet {
namespace {

using test::as_bytes;
using test::expect_refused;
using test::run_texts;

Result<ReadDocument> read_text(std::string_view text) {
  ManualClock clock;
  // The budget is sized by the input, byte-order mark included.
  ReadBudget budget(clock, text.size());
  return read_plain_text(as_bytes(text), budget);
}

TEST(PlainText, SplitsParagraphsAndPages) {
  struct Case {
    const char* name;
    std::string input;
    std::string text;
    // Each run gives its start, its end (one past the last byte), its page and its paragraph on
    // that page.
    std::vector<TextRun> runs;
    std::uint32_t pages;
  };
  // Line feeds are taken in pairs from the left. In "a\n\n\nb" offsets 1 and 2 separate, and the
  // third line feed opens the run 3 to 5. In "a\n\n\n\nb" two pairs leave an empty paragraph 2,
  // which gets a number but no run, so "b" is paragraph 3. Empty pages are likewise counted
  // without a run.
  const Case cases[] = {
      {"form feed then paragraph", "a\fb\n\nc", "a\fb\n\nc",
       {{0, 1, 1, 1}, {2, 3, 2, 1}, {5, 6, 2, 2}}, 2},
      {"trailing form feed adds no page", "a\f", "a\f", {{0, 1, 1, 1}}, 1},
      {"byte-order mark is dropped", "\xEF\xBB\xBFhi", "hi", {{0, 2, 1, 1}}, 1},
      {"three line feeds begin a paragraph with one", "a\n\n\nb", "a\n\n\nb",
       {{0, 1, 1, 1}, {3, 5, 1, 2}}, 1},
      {"four line feeds make an empty paragraph", "a\n\n\n\nb", "a\n\n\n\nb",
       {{0, 1, 1, 1}, {5, 6, 1, 3}}, 1},
      {"CR LF CR LF does not split", "a\r\n\r\nb", "a\r\n\r\nb", {{0, 6, 1, 1}}, 1},
      {"paragraph numbers restart after a form feed", "a\n\nb\fc\n\nd", "a\n\nb\fc\n\nd",
       {{0, 1, 1, 1}, {3, 4, 1, 2}, {5, 6, 2, 1}, {8, 9, 2, 2}}, 2},
      {"leading form feeds count pages", "\f\fx", "\f\fx", {{2, 3, 3, 1}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = read_text(c.input);
    ASSERT_TRUE(doc) << doc.error().describe();
    EXPECT_EQ(doc->text, c.text);
    EXPECT_EQ(doc->runs, c.runs);
    EXPECT_EQ(doc->pages, c.pages);
    EXPECT_EQ(doc->readable_percent, 100u);
  }
}

TEST(PlainText, Refusals) {
  struct Case {
    const char* name;
    std::string input;
    Refusal refusal;
    std::string detail;
  };
  const std::string not_utf8 = " is not valid) — save it as UTF-8 and it will read";
  // A broken sequence is reported at its first byte: the lone 0xC3 after "abc" is byte 4. A
  // byte-order mark is not counted, so the 0xFF after the mark and "ab" is byte 3.
  const Case cases[] = {
      {"spaces and line feeds", "  \n\n \n\t ", refusal::EmptyDocument{},
       "there is no text in this document to protect"},
      {"only a byte-order mark", "\xEF\xBB\xBF", refusal::EmptyDocument{},
       "there is no text in this document to protect"},
      // Bytes are counted from 1, as people count them.
      {"the very first byte", "\xFF" "ab", refusal::UnsupportedEncoding{0, 0},
       "this file is not UTF-8 (byte 1" + not_utf8},
      {"0xFF counted after the byte-order mark", "\xEF\xBB\xBF" "ab\xFF", refusal::UnsupportedEncoding{0, 0},
       "this file is not UTF-8 (byte 3" + not_utf8},
      {"a sequence cut short", "abc\xC3", refusal::UnsupportedEncoding{0, 0},
       "this file is not UTF-8 (byte 4" + not_utf8},
      {"latin-1 umlaut", "M\xFCller", refusal::UnsupportedEncoding{0, 0},
       "this file is not UTF-8 (byte 2" + not_utf8},
      {"encoded surrogate", "x\xED\xA0\x80", refusal::UnsupportedEncoding{0, 0},
       "this file is not UTF-8 (byte 2" + not_utf8},
      {"one byte past four MiB", std::string(kTextLimitBytes + 1, 'a'), refusal::TextTooLarge{4},
       "the text passed 4 MiB while being read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_refused(read_text(c.input), c.refusal, c.detail);
  }
}

TEST(PlainText, ExactlyFourMebibytesIsRead) {
  // The limit itself is allowed; together with the refusal of one byte more above, this fixes the
  // boundary exactly.
  const auto doc = read_text(std::string(kTextLimitBytes, 'a'));
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(doc->text.size(), kTextLimitBytes);
}

TEST(PlainText, ARunOfSeparatorsPastTheLimitIsRefused) {
  // The letters stop one byte short of the limit, so it is the second line feed that crosses it:
  // separators count towards the size like other text.
  std::string input(kTextLimitBytes - 1, 'a');
  input += "\n\nb";
  expect_refused(read_text(input), refusal::TextTooLarge{4}, "the text passed 4 MiB while being read");
}

TEST(PlainText, ReadPastTheAllowanceIsRefused) {
  ManualClock clock;
  ReadBudget budget(clock, 5);
  // The budget is made before the clock moves, so the wait counts against it. The extra nanosecond
  // takes it past 20 seconds, and even five bytes are then refused.
  clock.advance(std::chrono::seconds(20) + std::chrono::nanoseconds(1));
  expect_refused(read_plain_text(as_bytes("hello"), budget), refusal::TookTooLong{20000},
                 "reading this document passed 20000 ms");
}

TEST(PlainText, RunsCoverTheWordsOfTheText) {
  const auto doc = read_text("Anna Berg\n\nWien\fSeite zwei");
  ASSERT_TRUE(doc);
  // Neither the line feeds nor the form feed may appear in a run's text.
  EXPECT_EQ(run_texts(*doc), (std::vector<std::string>{"Anna Berg", "Wien", "Seite zwei"}));
}

}  // namespace
}  // namespace quillet
