/*
 * Checks the steps that turn the bytes of a PDF into a table of numbered objects: the header test,
 * the scan, the search for encryption and the unpacking of object streams. The scan comes first,
 * and read_object_streams then adds to the table it made. The tests cover broken input as much as
 * sound input, because damaged objects are mostly passed over while a missing header or lost time
 * refuses the document.
 */
#include "documents/pdf/pdf_objects.h"

#include <gtest/gtest.h>

#include "documents/document_test_support.h"
#include "documents/pdf/pdf_object_streams.h"
#include "documents/pdf/pdf_pages.h"
#include "documents/pdf/pdf_test_support.h"
#include "support/fixture_file.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {
namespace {

using namespace std::chrono_literals;
using test::expect_refused;
using test::make_pdf;
using test::PdfPart;

// Scans with a clock that stands still, so the time limit plays no part. A refused scan is
// recorded as a test failure and gives an empty table, which lets the calling test go on.
PdfObjects scan(std::string_view bytes) {
  ManualClock clock;
  ReadBudget budget(clock, bytes.size());
  auto objects = scan_pdf_objects(bytes, budget);
  EXPECT_TRUE(objects) << objects.error().describe();
  return objects ? std::move(*objects) : PdfObjects{};
}

// The five bytes "%PDF-" must stand at the very start. A version number after them is not
// required.
TEST(PdfObjects, HeaderMustBeginThePdfWay) {
  struct Case {
    const char* name;
    std::string_view bytes;
    bool ok;
  };
  const Case cases[] = {
      {"a PDF", "%PDF-1.7\n", true},
      {"exactly the five bytes", "%PDF-", true},
      {"no hyphen", "%PDF1.7\n", false},
      {"four bytes", "%PDF", false},
      {"empty", "", false},
      {"leading junk", " %PDF-1.4", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto checked = check_pdf_header(c.bytes);
    if (c.ok) EXPECT_TRUE(checked);
    else expect_refused(checked, refusal::MalformedDocument{}, "this file does not begin like a PDF");
  }
}

// Dictionaries come back with needless white space removed, as object 1 shows. A sign before the
// number is accepted, so "+3" is object 3, while "x 0 obj" has no number and is dropped, leaving
// six objects.
TEST(PdfObjects, ScanReadsNumbersBodiesAndStreams) {
  const std::string bytes =
      "%PDF-1.4\n"
      "1 0 obj\n<< /Type /Catalog\n/Pages 2 0 R >>\nendobj\n"
      "+3 0 obj[1 2]endobj\n"
      "x 0 obj<</Lost true>>endobj\n"
      "4 0 obj<</Length 5>>stream\r\nabc\r\nendstream\nendobj\n"
      "5 0 obj<</Length 3>>stream\n abc\nendstream endobj\n"
      "6 0 obj<</A 1>>stream\nno end keyword endobj\n"
      "7 0 obj<</B 1>>stream\rx endstream endobj\n";
  const PdfObjects objects = scan(bytes);
  ASSERT_EQ(objects.size(), 6u);
  EXPECT_EQ(objects.at(1).dictionary, "<</Type/Catalog/Pages 2 0 R>>");
  EXPECT_FALSE(objects.at(1).stream);
  EXPECT_EQ(objects.at(3).dictionary, "[1 2]");
  EXPECT_EQ(objects.at(4).dictionary, "<</Length 5>>");
  EXPECT_EQ(objects.at(4).stream, "abc\r\n");  // CR LF after "stream" is skipped
  // Object 5 claims a /Length of 3 but yields five bytes: the stream runs up to "endstream",
  // whatever the dictionary says.
  EXPECT_EQ(objects.at(5).stream, " abc\n");   // a space after it stays
  // Without "endstream" the data ends at "endobj" instead.
  EXPECT_EQ(objects.at(6).stream, "no end keyword ");
  // A lone CR after "stream" is skipped too, just like CR LF.
  EXPECT_EQ(objects.at(7).stream, "x ");
}

// The second object 7 is simply appended, with no cross-reference entry for it. Its place in the
// file is what decides.
TEST(PdfObjects, LastDefinitionWinsEvenAfterEof) {
  const std::string bytes = make_pdf({{7, "<</V 1>>", {}}}) + "7 0 obj<</V 2>>endobj\n%%EOF\n";
  EXPECT_EQ(scan(bytes).at(7).dictionary, "<</V 2>>");
}

TEST(PdfObjects, ObjectWithoutEndEndsTheScan) {
  const PdfObjects objects = scan("%PDF-1.4\n1 0 obj<<>>endobj\n2 0 obj<<>>\n3 0 obj<<>>endobj\n");
  // "2 0 obj" finds the "endobj" of object 3, whose header lands in its body.
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(objects.contains(2));
  EXPECT_FALSE(objects.contains(3));
  // With no "endobj" left anywhere, the object is not kept at all.
  EXPECT_TRUE(scan("%PDF-1.4\n1 0 obj<<>>").empty());
}

TEST(PdfObjects, ScanChecksTheTimeEvery256Objects) {
  std::string bytes = "%PDF-1.4\n";
  for (int i = 1; i <= 300; ++i) bytes += std::to_string(i) + " 0 obj<<>>endobj\n";
  ManualClock clock;
  ReadBudget budget(clock, bytes.size());
  // The clock moves after the budget is made, which puts the read one millisecond past its limit
  // of 20000 ms. The 300 objects are enough to reach a check.
  clock.advance(20'001ms);
  expect_refused(scan_pdf_objects(bytes, budget), refusal::TookTooLong{20000},
                 "reading this document passed 20000 ms");
}

// The name /Encrypt counts wherever it stands, even within a content stream, and a standard
// security handler counts without any trailer naming it. In doubt a file is taken as encrypted.
TEST(PdfObjects, EncryptionIsRecognised) {
  struct Case {
    const char* name;
    std::string bytes;
    bool encrypted;
  };
  const Case cases[] = {
      {"plain", make_pdf({{1, "<</Type/Catalog>>", {}}}), false},
      {"trailer names /Encrypt", make_pdf({{1, "<</Type/Catalog>>", {}}}) + "<</Encrypt 9 0 R>>", true},
      {"/Encrypt inside a content stream", make_pdf({{4, "<<>>", "BT (x) Tj ET % /Encrypt"}}), true},
      {"standard security handler", make_pdf({{9, "<< /Filter /Standard /V 5 >>", {}}}), true},
      {"qpdf AES-256", testing::fixture_file("pdf/encrypted-aes256.pdf"), true},
      {"qpdf RC4 without user password", testing::fixture_file("pdf/encrypted-rc4.pdf"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdf_is_encrypted(c.bytes, scan(c.bytes)), c.encrypted);
  }
}

TEST(PdfObjectStreams, PackedObjectsAreAddedButDirectOnesWin) {
  // Objects 7 and 8 packed; 7 is also written directly.
  const std::string packed = "7 0 8 14 <</Packed 7>> <</Packed 8>>";
  const std::string bytes = make_pdf({
      {5, "<</Type/ObjStm/N 2/First 9/Filter/FlateDecode>>", test::zlib_pack(packed)},
      {7, "<</Direct 7>>", {}},
  });
  PdfObjects objects = scan(bytes);
  ManualClock clock;
  ReadBudget budget(clock, bytes.size());
  ASSERT_TRUE(read_object_streams(objects, budget));
  EXPECT_EQ(objects.at(7).dictionary, "<</Direct 7>>");
  EXPECT_EQ(objects.at(8).dictionary, "<</Packed 8>>");
  EXPECT_FALSE(objects.at(8).stream);
}

TEST(PdfObjectStreams, UnreadableHeadersArePassedOver) {
  struct Case {
    const char* name;
    std::string dictionary;
    std::string data;
    // Includes the object stream itself, so 1 means that nothing was unpacked from it.
    std::size_t objects_after;
  };
  // In the overlapping case the data after /First is 11 bytes. If each body ends where the next
  // one starts, objects 8 and 10 take 6 bytes each and object 11 takes 5, or 17 together, so none
  // is added.
  const Case cases[] = {
      {"no /N", "<</Type/ObjStm/First 4>>", "9 0 <<>>", 1},
      {"First beyond the data", "<</Type/ObjStm/N 1/First 400>>", "9 0 <<>>", 1},
      {"offsets going backwards", "<</Type/ObjStm/N 2/First 8>>", "8 5 9 0 <</A>> <</B>>", 2},
      {"damaged flate", "<</Type/ObjStm/N 1/First 4/Filter/FlateDecode>>", "9 0 <<>>", 1},
      {"odd header number dropped", "<</Type/ObjStm/N 5/First 6>>", "9 0 3 <<>>", 2},
      // Offsets that go back and forth would copy the same bytes into every
      // object; bodies longer together than the data cannot be a real header.
      {"bodies overlapping", "<</Type/ObjStm/N 4/First 17>>", "8 0 9 6 10 0 11 6<<>> <</A>>", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = make_pdf({{5, c.dictionary, c.data}});
    PdfObjects objects = scan(bytes);
    ManualClock clock;
    ReadBudget budget(clock, bytes.size());
    // An unreadable header is no reason to refuse the document: the call succeeds and the table
    // keeps what it had.
    ASSERT_TRUE(read_object_streams(objects, budget));
    EXPECT_EQ(objects.size(), c.objects_after);
  }
}

}  // namespace
}  // namespace quillet::pdf
