// PDFs from real writers that place text in ways a reader must follow
// (scripts/make-pdf-fixtures makes them into fixtures/pdf/reading/): right to
// left, word spaces by displacement, accents drawn apart, ligatures, WinAnsi
// codes, fonts inside forms and many character maps.
#include "documents/docx/docx_reader.h"
#include "documents/pdf/pdf_reader.h"

#include <gtest/gtest.h>

#include "documents/document_test_support.h"
#include "documents/pdf/pdf_test_support.h"
#include "support/fixture_file.h"

namespace quillet {
namespace {

using test::as_bytes;
using test::words_of;

Result<ReadDocument> read_pdf_fixture(const std::string& name) {
  return test::read_pdf_fixture("pdf/reading/" + name);
}

TEST(PdfReadingFixtures, RightToLeftLinesReadAsTheDocxOfTheSameText) {
  const std::string docx = testing::fixture_file("documents/docx/libreoffice-arabic.docx");
  ManualClock clock;
  ReadBudget budget(clock, docx.size());
  const auto expected = read_docx(as_bytes(docx), budget);
  ASSERT_TRUE(expected) << expected.error().describe();
  // The text holds a name and a phone number the scanner must see whole.
  ASSERT_NE(expected->text.find("\u0641\u0627\u0637\u0645\u0629"), std::string::npos);
  ASSERT_NE(expected->text.find("+966 50 123 4567"), std::string::npos);
  for (const char* name : {"libreoffice-arabic.pdf", "cairo-arabic.pdf"}) {
    SCOPED_TRACE(name);
    const auto doc = read_pdf_fixture(name);
    ASSERT_TRUE(doc) << doc.error().describe();
    EXPECT_EQ(words_of(doc->text), words_of(expected->text));
  }
}

TEST(PdfReadingFixtures, WordsApartByDisplacementAndKerningMovesReadAsPdftotextReadsThem) {
  struct Case {
    const char* file;
    const char* words;
  };
  const Case cases[] = {
      {"pdftex-t1-letter.pdf",
       "Sehr geehrte Frau M\u00fcller, vielen Dank f\u00fcr Ihren Brief. Steffi Gr\u00e4f und Ren\u00e9 "
       "Dupont kommen am Freitag. Mit freundlichen Gr\u00fc\u00dfen, Ay\u015fe \u00d6zt\u00fcrk und "
       "Jos\u00e9 Mart\u00ednez 1"},
      {"groff-letter.pdf",
       "Sehr geehrte Frau Steffi Berg, vielen Dank f\u00fcr Ihren Brief vom Montag. Office affluent "
       "flowers."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto doc = read_pdf_fixture(c.file);
    ASSERT_TRUE(doc) << doc.error().describe();
    EXPECT_EQ(words_of(doc->text), words_of(c.words));
  }
}

TEST(PdfReadingFixtures, AccentsDrawnApartJoinTheirLetters) {
  // pdfTeX's default fonts draw "\"u" as a diaeresis placed over a "u", and
  // "\'i" over a dotless i.
  const auto doc = read_pdf_fixture("pdftex-letter.pdf");
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(words_of(doc->text),
            words_of("Sehr geehrte Frau M\u00fcller, vielen Dank f\u00fcr Ihren Brief. Steffi Gr\u00e4f und "
                     "Ren\u00e9 Dupont kommen am Freitag. Mit freundlichen Gr\u00fc\u00dfen, Ay\u015fe "
                     "\u00d6zt\u00fcrk und Jos\u00e9 Mart\u00ednez 1"));
}

TEST(PdfReadingFixtures, LigaturesReadAsTheirLetters) {
  const auto doc = read_pdf_fixture("cairo-ligatures.pdf");
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(words_of(doc->text), words_of("Steffi Graf und Raffael fliegen offline mit Christina."));
}

TEST(PdfReadingFixtures, WinAnsiCodesReadByTheirTable) {
  const auto doc = read_pdf_fixture("mutool-winansi.pdf");
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(doc->text, "Preis: \u20ac 12 \u2013 Anna\u2019s \u201cRechnung\u201d\n");
  EXPECT_EQ(doc->readable_percent, 100u);
}

TEST(PdfReadingFixtures, AFormWithAFontRemappedByDifferencesIsRefusedAsAPageWouldBe) {
  // Read as Latin-1, the form's "Anna Berg" would come out as "Boob!Cfsh".
  test::expect_refused(read_pdf_fixture("mutool-form-differences.pdf"), refusal::UnreadableStructure{1},
                       "page 1 cannot be read faithfully: font /F9 remaps its characters with "
                       "/Differences, which this reader does not apply. The document is refused rather "
                       "than half-read \u2014 a name we cannot see is a name we cannot protect");
}

TEST(PdfReadingFixtures, FortyIdentityMapsAreReadNotRefused) {
  const auto doc = read_pdf_fixture("mutool-identity-maps.pdf");
  ASSERT_TRUE(doc) << doc.error().describe();
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += "Font " + std::to_string(i / 10) + std::to_string(i % 10) + "\n";
  EXPECT_EQ(doc->text, expected);
}

}  // namespace
}  // namespace quillet
