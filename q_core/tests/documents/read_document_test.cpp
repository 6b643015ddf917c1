/*
 * Checks the limits and refusals that read_document applies around its readers, by passing whole
 * files in memory through one helper. The helper turns a string into bytes, adds a clock that
 * nobody moves, and returns the result, so no case here can fail on elapsed time. Limits are
 * tested in pairs, one value that passes and the next that is refused. Refusals are compared with
 * their numbers and their sentence, so a change of wording breaks these tests too.
 */
#include "documents/read_document.h"

#include <gtest/gtest.h>

#include "documents/document_test_support.h"
#include "documents/pdf/pdf_test_support.h"
#include "support/fixture_file.h"

namespace quillet {
namespace {

using test::as_bytes;
using test::expect_refused;

Result<ReadDocument> read(std::string_view bytes, DocumentKind kind, bool allow = false) {
  ManualClock clock;
  return read_document(as_bytes(bytes), kind, allow, clock);
}

// `forms` presentation forms (U+FE8D) among `total` Arabic letters.
std::string arabic(int total, int forms) {
  // The forms come first and the plain letters after, so arabic(100, 33) gives 33 forms and then
  // 67 plain letters, a share of exactly 33 percent.
  std::string text;
  for (int i = 0; i < total; ++i) text += i < forms ? "\uFE8D" : "\u0627";
  return text;
}

// Starts at the percent sign because the test puts the number in front, as in "33% of this text's
// Arabic".
const std::string kDisplayFormsSentence =
    "% of this text's Arabic is written in the display forms a layout engine draws, so what was "
    "read is in the order it was drawn and not the order it was written \u2014 the words and the "
    "digits come out reversed. It is refused rather than half-read: a name read backwards cannot "
    "be protected, and protecting the reversal would be worse than refusing it. A Word file or a "
    "plain-text file is read in the order it was written";

TEST(ReadDocument, SizeLimits) {
  const std::string at_limit(kDocumentLimitBytes, 'a');
  const auto read_at_limit = read(at_limit, DocumentKind::Txt);
  ASSERT_FALSE(read_at_limit);  // too much text, but not too large a file
  EXPECT_EQ(read_at_limit.error().get_if<api_error::DocumentRefused>()->reason,
            Refusal{refusal::TextTooLarge{4}});
  // One byte over 25 MiB is reported as 26, so the size is rounded up. These bytes are no PDF
  // either, which shows that size is judged before the format.
  expect_refused(read(at_limit + "a", DocumentKind::Pdf), refusal::DocumentTooLarge{26, 25},
                 "26214401 bytes is past the 25 MiB limit for one document (26214400 bytes)");
  expect_refused(read("", DocumentKind::Docx), refusal::EmptyDocument{}, "the file is empty");
}

TEST(ReadDocument, PageLimit) {
  // A form feed starts a new page, so 1999 of them after the first "p" make 2000 pages.
  std::string pages = "p";
  for (int i = 1; i < 2000; ++i) pages += "\fp";
  const auto at_limit = read(pages, DocumentKind::Txt);
  ASSERT_TRUE(at_limit) << at_limit.error().describe();
  EXPECT_EQ(at_limit->pages, 2000u);
  expect_refused(read(pages + "\fp", DocumentKind::Txt), refusal::TooManyPages{2001, 2000},
                 "2001 pages is past the limit of 2000");
}

TEST(ReadDocument, ArabicInDisplayForms) {
  struct Case {
    const char* name;
    std::string text;
    bool allow;
    std::optional<std::uint32_t> refused_percent;
  };
  // A refusal needs at least 8 Arabic letters and a share of at least 33 percent. Seven letters
  // pass even when all are forms, and `allow` lifts the refusal without changing the text.
  const Case cases[] = {
      {"seven letters, all forms", arabic(7, 7), false, std::nullopt},
      {"eight letters, all forms", arabic(8, 8), false, 100},
      {"32 percent", arabic(100, 32), false, std::nullopt},
      {"33 percent", arabic(100, 33), false, 33},
      {"33 percent when allowed", arabic(100, 33), true, std::nullopt},
      {"no Arabic", "Anna Lindqvist", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = read(c.text, DocumentKind::Txt, c.allow);
    if (c.refused_percent) {
      expect_refused(doc, refusal::TextInDisplayForms{*c.refused_percent},
                     std::to_string(*c.refused_percent) + kDisplayFormsSentence);
    } else {
      ASSERT_TRUE(doc) << doc.error().describe();
      EXPECT_EQ(doc->text, c.text);
    }
  }
  // Text without Arabic gives 0, although there is nothing to divide by.
  EXPECT_EQ(display_form_share("").percent, 0u);
  // Five forms among ten letters and one digit are 500 / 11, cut down to 45. Without the digit the
  // share would be 50.
  EXPECT_EQ(display_form_share(arabic(10, 5) + "\u0660").percent, 45u);  // digits count as Arabic
}

TEST(ReadDocument, EachKindGoesToItsReader) {
  const auto pdf = read(testing::fixture_file("pdf/mutool.pdf"), DocumentKind::Pdf);
  ASSERT_TRUE(pdf) << pdf.error().describe();
  EXPECT_EQ(pdf->pages, 2u);
  const auto docx = read(testing::fixture_file("documents/docx/pandoc.docx"), DocumentKind::Docx);
  ASSERT_TRUE(docx) << docx.error().describe();
  // Text that begins like a PDF is still read as Txt below, because the kind argument picks the
  // reader and the content does not.
  EXPECT_FALSE(docx->text.empty());
  // The same bytes as text are read as text.
  const auto txt = read("%PDF-1.7 not really", DocumentKind::Txt);
  ASSERT_TRUE(txt);
  EXPECT_EQ(txt->text, "%PDF-1.7 not really");
  expect_refused(read("plain words", DocumentKind::Pdf), refusal::MalformedDocument{},
                 "this file does not begin like a PDF");
}

}  // namespace
}  // namespace quillet
