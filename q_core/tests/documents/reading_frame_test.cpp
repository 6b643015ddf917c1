/*
 * Tests the two helpers that readers share: a time budget measured on a clock, and a sink that
 * gathers text and its runs. Pieces and separators go into the sink in reading order, and
 * finish_document then takes the sink over and returns the document or refuses it. The sink tests
 * cover offsets, page counts, blank text and the 4 MiB text limit. A separator that does not fit
 * is dropped without an error, and the refusal comes with the next run.
 */
#include "documents/reading_frame.h"

#include "document_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using test::expect_refused;

TEST(ReadBudget, TimeCheckRefusesOnlyPastTheAllowance) {
  struct Case {
    const char* name;
    std::chrono::milliseconds elapsed;
    bool refused;
  };
  const Case cases[] = {
      {"at the start", 0ms, false},
      {"exactly twenty seconds", 20'000ms, false},
      {"one millisecond past", 20'001ms, true},
      {"an hour past", 3'600'000ms, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    // The budget must exist before the clock moves, since the allowance counts from its creation.
    ReadBudget budget(clock, 10);
    clock.advance(c.elapsed);
    const auto checked = budget.check_time();
    if (c.refused) {
      expect_refused(checked, refusal::TookTooLong{20000}, "reading this document passed 20000 ms");
    } else {
      EXPECT_TRUE(checked.has_value());
    }
  }
}

TEST(DocumentSink, RunsRecordTheirPlaceAndPage) {
  DocumentSink sink;
  ASSERT_TRUE(sink.push_text_run("Anna", 1, 1));
  sink.append_text("\n\n");
  ASSERT_TRUE(sink.push_text_run("", 9, 9));  // an empty piece makes no run and no page
  ASSERT_TRUE(sink.push_text_run("Berg", 3, 2));
  const auto doc = finish_document(std::move(sink));
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(doc->text, "Anna\n\nBerg");
  // Runs hold byte offsets with the end left out. "Anna" fills 0 to 4, the two line feeds take 4
  // and 5, and "Berg" fills 6 to 10.
  EXPECT_EQ(doc->runs, (std::vector<TextRun>{{0, 4, 1, 1}, {6, 10, 3, 2}}));
  // Page 2 has no run but still counts, because the last run is on page 3. The empty piece on page
  // 9 adds nothing.
  EXPECT_EQ(doc->pages, 3u);
  EXPECT_EQ(doc->readable_percent, 100u);
}

TEST(DocumentSink, ReadablePercentIsKeptWhenSet) {
  DocumentSink sink;
  ASSERT_TRUE(sink.push_text_run("x", 1, 1));
  sink.set_readable_percent(85);
  const auto doc = finish_document(std::move(sink));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->readable_percent, 85u);
}

TEST(DocumentSink, OnlyWhiteSpaceIsAnEmptyDocument) {
  struct Case {
    const char* name;
    std::string separator;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"ascii white space", " \t\n\r\f\v"},
      {"no-break and ideographic spaces", "\u00A0\u2003\u3000\u2029"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentSink sink;
    // Separators alone leave text in the sink but no run. The last case holds white space outside
    // ASCII, so a check of ASCII characters alone would not be enough.
    sink.append_text(c.separator);
    expect_refused(finish_document(std::move(sink)), refusal::EmptyDocument{},
                   "there is no text in this document to protect");
  }
}

TEST(DocumentSink, ARunAfterALeftOutSeparatorIsRefusedEvenWhenItFits) {
  DocumentSink sink;
  // One byte is left, so the two-byte separator is dropped while a one-byte run would still fit.
  ASSERT_TRUE(sink.push_text_run(std::string(kTextLimitBytes - 1, 'a'), 1, 1));
  sink.append_text("\n\n");
  // "b" alone would fit, but the text would then read "...ab" as one word.
  expect_refused(sink.push_text_run("b", 1, 2), refusal::TextTooLarge{4},
                 "the text passed 4 MiB while being read");
}

TEST(DocumentSink, TextStopsAtFourMebibytes) {
  DocumentSink sink;
  // The limit less 2, plus a line feed and "b", lands exactly on the limit, which is allowed.
  ASSERT_TRUE(sink.push_text_run(std::string(kTextLimitBytes - 2, 'a'), 1, 1));
  sink.append_text("\n");
  ASSERT_TRUE(sink.push_text_run("b", 1, 2));  // exactly at the limit
  sink.append_text("\n");  // would pass the limit: left out
  EXPECT_EQ(sink.text().size(), kTextLimitBytes);
  expect_refused(sink.push_text_run("c", 1, 3), refusal::TextTooLarge{4},
                 "the text passed 4 MiB while being read");
  // The refused run leaves no record behind.
  EXPECT_EQ(sink.runs().size(), 2u);
}

}  // namespace
}  // namespace quillet
