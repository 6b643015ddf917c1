/*
 * Checks what importing a text or a file does to an open document: the new text replaces the old
 * one, a scan marks what it finds, and the result comes back as a view. The tests read that view
 * and then look into the store's bench for state the view does not show, such as the token table
 * and the origin of the scan. Others check that a refused import changes neither the view nor the
 * store's revision, and that a file's name affects how its text is scanned.
 */
#include "ops/document/import.h"

#include "ops/document/open_documents.h"
#include "ops/document/scanning.h"
#include "tokens/token_text.h"
#include "support/fixture_file.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quillet {
namespace {

using testing::TestStore;

// Pure ASCII, so bytes and UTF-16 units agree: the IBAN with its five spaces is 27 long and runs
// from 12 to 39, the address is 16 long and runs from 46 to 62.
constexpr std::string_view kPayment = "Pay to IBAN DE89 3704 0044 0532 0130 00, mail anna@example.org";

// The span borrows the characters and copies nothing, so the text must outlive the call that reads
// it.
std::span<const std::byte> bytes_of(std::string_view text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

struct Marked {
  Span span;
  std::string kind_code;  // of the token
  bool operator==(const Marked&) const = default;
};

// Skips marks that are not protected or carry no token, and reads the kind out of the token
// itself, so the comparison also checks what kind the token was written with.
std::vector<Marked> protected_marks(const DocumentView& view) {
  std::vector<Marked> out;
  for (const auto& m : view.marks) {
    if (m.state != MarkState::Protected || !m.token) continue;
    out.push_back({m.span, std::string(parse_token(*m.token)->kind_code)});
  }
  return out;
}

// Takes tokens from marks in any state and keeps the order of the marks, so comparing two lists
// compares the order too.
std::vector<std::string> tokens_of(const DocumentView& view) {
  std::vector<std::string> out;
  for (const auto& m : view.marks)
    if (m.token) out.push_back(*m.token);
  return out;
}

TEST(ImportText, ProtectsWhatItIsSureOfAndKeepsTokensAcrossImports) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  const auto first = import_text(t.slot, n, kPayment);
  ASSERT_TRUE(first.has_value()) << first.error().describe();
  EXPECT_EQ(first->text, kPayment);
  EXPECT_EQ(protected_marks(*first), (std::vector<Marked>{{{12, 39}, "IBAN"}, {{46, 62}, "EMAIL"}}));
  // A store in which nothing was imported reads 1, and opening a session adds nothing, so the
  // import's two steps give 3.
  EXPECT_EQ(store_revision(t.slot), 3u);  // the text put in, then the scan kept

  const auto again = import_text(t.slot, n, kPayment);
  ASSERT_TRUE(again.has_value());
  // The protections are made anew for the new text, but the token table outlives it: the same
  // values get their old tokens back, so the table below still holds 2 entries and not 4.
  EXPECT_EQ(tokens_of(*again), tokens_of(*first));
  t.slot.run([&](Store& s) {
    const Bench& b = s.open_documents.at(n);
    EXPECT_EQ(b.protections.size(), 2u);  // the old places went with the old text
    EXPECT_EQ(b.tokens.size(), 2u);
    EXPECT_EQ(b.scan_origin, ScanOrigin::OnImport);
  });
}

TEST(ImportText, BlankTextIsTakenAsItStands) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  // Fills the bench with marks first; without this the empty runs and findings checked below would
  // prove nothing about clearing.
  ASSERT_TRUE(import_text(t.slot, n, kPayment).has_value());
  const auto view = import_text(t.slot, n, "   ");
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  EXPECT_EQ(*view, (DocumentView{"   ", {}, "", DocumentKind::Txt, 1}));
  t.slot.run([&](Store& s) {
    const Bench& b = s.open_documents.at(n);
    EXPECT_TRUE(b.runs.empty());
    EXPECT_TRUE(b.findings.empty());
    EXPECT_EQ(b.normal_words, 0u);
  });
}

TEST(ImportText, AnEmptyTextIsImportedAndThenHasNothingToScan) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  ASSERT_TRUE(import_text(t.slot, n, kPayment).has_value());
  ASSERT_TRUE(import_text(t.slot, n, "").has_value());
  // The import itself succeeds; it is the explicit scan afterwards that refuses an empty text. The
  // origin therefore reads NotScanned, not the OnImport of the import before.
  EXPECT_EQ(scan(t.slot, n).error(), ApiError(api_error::NothingToSend{}));
  t.slot.run([&](Store& s) {
    const Bench& b = s.open_documents.at(n);
    EXPECT_TRUE(b.protections.empty() && b.findings.empty());
    EXPECT_EQ(b.scan_origin, ScanOrigin::NotScanned);
  });
}

TEST(Import, RefusalsLeaveTheDocumentAsItWas) {
  // Two words of four letters, each letter a code point from the Arabic presentation forms, hence
  // the 100 percent in the expected refusal.
  const std::string display_forms = "\uFEE3\uFEA4\uFEE4\uFEAA \uFEE3\uFEA4\uFEE4\uFEAA";
  const ApiError display_refusal = document_refused(
      refusal::TextInDisplayForms{100},
      "100% of this text's Arabic is written in the display forms a layout engine draws, so what "
      "was read is in the order it was drawn and not the order it was written \u2014 the words and "
      "the digits come out reversed. It is refused rather than half-read: a name read backwards "
      "cannot be protected, and protecting the reversal would be worse than refusing it. A Word "
      "file or a plain-text file is read in the order it was written");
  struct Case {
    const char* name;
    std::function<Result<DocumentView>(StoreSlot&, std::uint32_t)> import;
    std::optional<ApiError> refusal;  // absent: any document refusal
  };
  // The same display forms go in once as text and once as a file, and both must give the identical
  // error. In the last case the byte 0xE9 opens a three-byte UTF-8 sequence that the text ends
  // without completing.
  const Case cases[] = {
      {"text mostly in Arabic display forms",
       [&](StoreSlot& s, std::uint32_t n) { return import_text(s, n, display_forms); }, display_refusal},
      {"a file in display forms",
       [&](StoreSlot& s, std::uint32_t n) {
         return import_document(s, n, "a.txt", bytes_of(display_forms), DocumentKind::Txt);
       },
       display_refusal},
      {"a malformed DOCX",
       [](StoreSlot& s, std::uint32_t n) {
         // Begins with the signature of a ZIP entry, which a DOCX file also begins with, but no
         // archive follows it.
         return import_document(s, n, "a.docx", bytes_of("PK\x03\x04 not a zip at all"), DocumentKind::Docx);
       },
       std::nullopt},
      {"text that is not UTF-8",
       [](StoreSlot& s, std::uint32_t n) { return import_text(s, n, "caf\xE9"); }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = open_session(t.slot, std::nullopt, "de");
    // Gives the document content and marks to lose, so that the comparison with the view taken
    // before the refusal means something.
    ASSERT_TRUE(import_text(t.slot, n, kPayment).has_value());
    const auto revision = store_revision(t.slot);
    const auto before = document_view(t.slot, n);
    const auto refused = c.import(t.slot, n);
    ASSERT_FALSE(refused.has_value());
    if (c.refusal) {
      EXPECT_EQ(refused.error(), *c.refusal);
    } else {
      EXPECT_TRUE(refused.error().is<api_error::DocumentRefused>()) << refused.error().describe();
    }
    EXPECT_EQ(document_view(t.slot, n), before);
    EXPECT_EQ(store_revision(t.slot), revision);
  }
}

TEST(Import, UnknownDocumentIsAnInvalidSession) {
  TestStore t;
  // No session was opened, so the number 4 names nothing, and the revision stays at its starting
  // value of 1.
  EXPECT_EQ(import_text(t.slot, 4, "Text").error(), invalid_session());
  EXPECT_EQ(import_document(t.slot, 4, "a.txt", bytes_of("Text"), DocumentKind::Txt).error(), invalid_session());
  EXPECT_EQ(store_revision(t.slot), 1u);
}

TEST(ImportDocument, ReadsTheFileByItsKindAndTextKeepsTheFilesFacts) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  const std::string docx = testing::fixture_file("documents/docx/pandoc.docx");
  const auto view = import_document(t.slot, n, "Mietvertrag.docx", bytes_of(docx), DocumentKind::Docx);
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  EXPECT_EQ(view->name, "Mietvertrag.docx");
  EXPECT_EQ(view->kind, DocumentKind::Docx);
  std::vector<std::string> codes;
  for (const auto& m : protected_marks(*view)) codes.push_back(m.kind_code);
  EXPECT_NE(std::find(codes.begin(), codes.end(), "IBAN"), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), "EMAIL"), codes.end());
  const auto with_place = std::find_if(view->marks.begin(), view->marks.end(),
                                       [](const Mark& m) { return m.place.has_value(); });
  EXPECT_NE(with_place, view->marks.end());

  ASSERT_TRUE(import_text(t.slot, n, "Nur Text").has_value());
  t.slot.run([&](Store& s) {
    const Bench& b = s.open_documents.at(n);
    // Importing plain text over the DOCX resets the name, kind and page count, while the size
    // recorded from the file stays.
    EXPECT_EQ(b.file_size, docx.size());
    EXPECT_EQ(b.readable_percent, 100u);
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.kind, DocumentKind::Txt);
    EXPECT_EQ(b.pages, 1u);
  });
}

// A table from a .csv file is scanned cell by cell: the identity number in a
// row is found. Named as a text file, the same row is one word.
TEST(ImportDocument, CsvFileIsScannedByItsCells) {
  const std::string csv = "Nombre;DNI\nAna Ruiz;12345678Z\n";
  // The header line takes 11 bytes and "Ana Ruiz;" another 9, so the number starts at 20; its 9
  // characters end at 29.
  const std::size_t dni = csv.find("12345678Z");
  struct Case {
    const char* name;
    bool found;
  };
  // Both runs pass the same bytes and the same DocumentKind::Txt, so the ending of the name is the
  // only thing that can change the outcome.
  for (const Case& c : {Case{"clientes.csv", true}, Case{"clientes.txt", false}}) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = open_session(t.slot, std::nullopt, "es");
    const auto view = import_document(t.slot, n, c.name, bytes_of(csv), DocumentKind::Txt);
    ASSERT_TRUE(view.has_value()) << view.error().describe();
    const bool found = std::any_of(view->marks.begin(), view->marks.end(), [&](const Mark& m) {
      return m.span.start == dni && m.span.end == dni + 9;
    });
    EXPECT_EQ(found, c.found);
  }
}

}  // namespace
}  // namespace quillet
