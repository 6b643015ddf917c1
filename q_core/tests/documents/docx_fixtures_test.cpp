// DOCX files made by real tools (scripts/make-docx-fixtures). The expected
// words are those `pandoc -t plain` reads from the same files.
#include "documents/docx/docx_reader.h"

#include "document_test_support.h"
#include "support/fixture_file.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillet {
namespace {


// White-space separated words; pure punctuation (pandoc's table rules and
// list bullets) does not count.
std::string words_of(std::string_view text) {
  // Words are joined by single spaces, so differences in line breaks and spacing between the
  // reader and pandoc do not matter.
  std::string out;
  std::string word;
  // Decides whether the current word counts: a lone bullet is dropped, while «Anführungszeichen»
  // keeps its quotation marks because it also holds letters.
  bool has_alnum = false;
  auto end_word = [&] {
    if (has_alnum) out += (out.empty() ? "" : " ") + word;
    word.clear();
    has_alnum = false;
  };
  for (std::size_t at = 0; at < text.size();) {
    // Steps by whole characters and copies their original bytes, so a multi-byte letter is neither
    // split nor changed.
    const DecodedChar c = decode_at(text, at);
    if (is_white_space(c.cp)) {
      end_word();
    } else {
      word.append(text.substr(at, c.length));
      has_alnum = has_alnum || is_letter_or_digit(c.cp);
    }
    at += c.length;
  }
  // The text need not end in white space, and without this call its last word would be lost.
  end_word();
  return out;
}

// Page and paragraph count from 1. Paragraph numbers run on across pages and do not restart.
struct PlacedRun {
  std::string text;
  std::uint32_t page;
  std::uint32_t paragraph;
};

// Compares the full word list but only a selection of runs, since pandoc says nothing about pages
// or run limits. The selected runs show that one word may be spread over several runs.
TEST(DocxFixtures, WordsAgreeWithPandocAndPagesAreCounted) {
  struct Case {
    const char* file;
    std::string pandoc_words;
    std::uint32_t pages;
    std::vector<PlacedRun> some_runs;  // each must be one of the runs
  };
  const Case cases[] = {
      {"pandoc.docx",
       "Mietvertrag Zwischen Anna Berg, wohnhaft in der Lindenstraße 5, 10115 Berlin, und der Muster GmbH "
       "wird folgender Vertrag geschlossen. Die Miete beträgt 850 Euro im Monat. Kontakt: "
       "anna.berg@example.org oder +49 30 1234567. Kaution: drei Monatsmieten Schlüssel: zwei Name IBAN "
       "Anna Berg DE89 3704 0044 0532 0130 00 Jonas Weber DE02 1203 0000 0000 2020 51 Erste Zeile zweite "
       "Zeile nach einem Umbruch. Ende.",
       1,
       {{"Anna Berg", 1, 2}, {"Muster GmbH", 1, 2}, {"DE89 3704 0044 0532 0130 00", 1, 9}}},
      {"python-docx.docx",
       "Kundenakte Herr Jonas Weber ist seit 2019 Kunde. Kundennummer: KD-4711 Seite eins endet hier. Seite "
       "zwei beginnt mit Erika Mustermann. Zeile eins Zeile zwei Telefon +49 89 987654 E-Mail "
       "jonas.weber@example.com Anhang auf Seite drei.",
       3,
       {{"Herr ", 1, 2}, {"Jo", 1, 2}, {"nas ", 1, 2}, {"Weber", 1, 2}, {"KD-4711", 1, 3},
        {"Seite zwei beginnt mit Erika Mustermann.", 2, 5}, {"Zeile zwei", 2, 6},
        {"jonas.weber@example.com", 2, 10}, {"Anhang auf Seite drei.", 3, 12}}},
      {"libreoffice.docx",
       "Rechnung an Familie Öztürk in Malmö. Betrag: 1.250,00 Euro Zeile A Zeile B Kontoinhaber Ayşe Öztürk "
       "Zweite Seite mit «Anführungszeichen» und Ümläuten.",
       2,
       {{"Öz", 1, 1}, {"türk in Malmö.", 1, 1}, {"1.250,00 Euro", 1, 2}, {"Ayşe Öztürk", 1, 5},
        {"Zweite Seite mit «Anführungszeichen» und Ümläuten.", 2, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = testing::fixture_file(std::string("documents/docx/") + c.file);
    const auto bytes = test::as_bytes(file);
    // This clock moves only when told to, so a slow machine cannot make the read exceed its time
    // allowance.
    ManualClock clock;
    ReadBudget budget(clock, bytes.size());
    const auto doc = read_docx(bytes, budget);
    ASSERT_TRUE(doc) << doc.error().describe();
    EXPECT_EQ(words_of(doc->text), c.pandoc_words);
    EXPECT_EQ(doc->pages, c.pages);
    // Page breaks are recorded in the page number of the runs and must not leave a form feed in
    // the text.
    EXPECT_EQ(doc->text.find('\f'), std::string::npos);
    for (const PlacedRun& want : c.some_runs) {
      SCOPED_TRACE(want.text);
      // Run offsets are byte positions in the text, with the end exclusive. Text, page and
      // paragraph must match in the same run, as an equal text may occur elsewhere in the
      // document.
      const bool found = std::ranges::any_of(doc->runs, [&](const TextRun& r) {
        return doc->text.substr(r.start, r.end - r.start) == want.text && r.page == want.page &&
               r.paragraph == want.paragraph;
      });
      EXPECT_TRUE(found);
    }
  }
}

TEST(DocxFixtures, ANoBreakHyphenIsAHyphenAndATextBoxIsReadOnce) {
  const std::string file = testing::fixture_file("documents/docx/libreoffice-textbox.docx");
  const auto bytes = test::as_bytes(file);
  ManualClock clock;
  ReadBudget budget(clock, bytes.size());
  const auto doc = read_docx(bytes, budget);
  ASSERT_TRUE(doc) << doc.error().describe();
  // Comparing the whole word list makes a text box that was read twice, or not at all, show up as
  // a difference. U+2011 is the no-break hyphen, which must stay inside its word.
  EXPECT_EQ(words_of(doc->text),
            "Vertrag mit Jean\u2011Pierre Dubois, Kundennummer KD\u20114711. Nach dem Feld. Notiz im "
            "Textfeld: Anna Berg");
}

}  // namespace
}  // namespace quillet
