// Arabic PDFs from LibreOffice and from Pango with cairo whose lines mix
// Arabic with what personal data is made of: numbers in groups, codes and
// e-mails, brackets and ligatures (scripts/make-pdf-fixtures --right-to-left
// makes them from the texts beside them in fixtures/pdf/right-to-left/).
#include "documents/pdf/pdf_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "documents/document_test_support.h"
#include "documents/pdf/pdf_test_support.h"
#include "support/fixture_file.h"

namespace quillet {
namespace {

using test::words_of;

Result<ReadDocument> read_fixture(const std::string& name) {
  return test::read_pdf_fixture("pdf/right-to-left/" + name);
}

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (!words_of(line).empty()) lines.push_back(line);
  }
  return lines;
}

// A line with its spaces normalised: its words, one space apart.
std::string spaced(std::string_view line) {
  std::string out;
  for (const auto& word : words_of(line)) out += (out.empty() ? "" : " ") + word;
  return out;
}

TEST(PdfRightToLeftFixtures, ArabicLinesReadAsTheirTextLineByLine) {
  // Each line of the text is a paragraph of its own; the PDF must give back
  // each one as it was typed, spaces aside.
  const auto source = lines_of(testing::fixture_file("pdf/right-to-left/arabic-mixed.txt"));
  ASSERT_EQ(source.size(), 14u);
  for (const char* name : {"libreoffice-mixed.pdf", "cairo-mixed.pdf"}) {
    SCOPED_TRACE(name);
    const auto doc = read_fixture(name);
    ASSERT_TRUE(doc) << doc.error().describe();
    const auto read = lines_of(doc->text);
    ASSERT_EQ(read.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
      SCOPED_TRACE(source[i]);
      EXPECT_EQ(spaced(read[i]), spaced(source[i]));
    }
  }
}

TEST(PdfRightToLeftFixtures, WhatSitsBetweenArabicWordsKeepsItsOrder) {
  // The shapes one by one, each a part of a line that must read as written.
  struct Case {
    const char* shape;
    const char* text;
  };
  const Case cases[] = {
      {"an IBAN in groups of four", "SA03 8000 0000 6080 1016 7519"},
      {"a card number in groups", "4111 1111 1111 1111"},
      {"a phone number in groups", "+966 50 123 4567"},
      {"a code in brackets", "(K-204)"},
      {"a label with its colon and asterisks", "**\u0627\u0644\u0628\u0631\u064a\u062f "
                                               "\u0627\u0644\u0625\u0644\u0643\u062a\u0631\u0648\u0646\u064a:**"},
      {"an e-mail in angle brackets", "<name@example.com>"},
      {"a family name beginning with alef-lam-hamza", "\u0627\u0644\u0623\u062d\u0645\u062f"},
      {"lam-alef inside a word", "\u0627\u0644\u0627\u0633\u062a\u062d\u0642\u0627\u0642"},
      {"a name holding lam-alef", "\u0639\u0644\u0627\u0621 \u0628\u0644\u0627\u0644"},
  };
  for (const char* name : {"libreoffice-mixed.pdf", "cairo-mixed.pdf"}) {
    const auto doc = read_fixture(name);
    ASSERT_TRUE(doc) << doc.error().describe();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.shape);
      EXPECT_NE(doc->text.find(c.text), std::string::npos) << doc->text;
    }
  }
}

TEST(PdfRightToLeftFixtures, ADocumentInSixLanguagesIsReadNotRefused) {
  // Typed into a default Writer document, the Arabic letter runs in a
  // left-to-right paragraph; its page used to refuse the whole document.
  const auto doc = read_fixture("libreoffice-six-languages.pdf");
  ASSERT_TRUE(doc) << doc.error().describe();
  EXPECT_EQ(doc->pages, 6u);
  std::vector<std::string> pages;
  std::istringstream in(doc->text);
  for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
  ASSERT_EQ(pages.size(), 6u);
  // The letters written left to right read as typed, up to where lines wrap.
  const auto unspaced = [](std::string_view text) {
    std::string out;
    for (const auto& word : words_of(text)) out += word;
    return out;
  };
  const auto letters = lines_of(testing::fixture_file("pdf/right-to-left/six-languages.txt"));
  ASSERT_EQ(letters.size(), 6u);
  for (std::size_t p = 0; p < 6; ++p) {
    const std::string letter = letters[p].substr(letters[p].find('|') + 1);
    SCOPED_TRACE(letters[p].substr(0, 2));
    if (letters[p].starts_with("ar|")) {
      // Its lines read in order up to the last sentence, where a bracket
      // opens on one line and closes on the next.
      const std::string upto = "service@example.sa.";
      const std::string expected = unspaced(letter.substr(0, letter.find(upto) + upto.size()));
      EXPECT_EQ(unspaced(pages[p]).substr(0, expected.size()), expected);
      continue;
    }
    EXPECT_EQ(unspaced(pages[p]), unspaced(letter));
  }
}

}  // namespace
}  // namespace quillet
