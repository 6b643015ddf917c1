// Hostile zips made with Python's zipfile (scripts/make-zip-fixtures).
#include "documents/zip/zip_reader.h"

#include "document_test_support.h"
#include "support/fixture_file.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using test::expect_refusal;

// The isolate characters U+2068 and U+2069 keep a right-to-left name from reordering the sentence
// around it.
const std::string kQuoted = "«\u2068word/document.xml\u2069»";

TEST(ZipFixtures, EachHostileZipGetsItsRefusal) {
  struct Case {
    const char* file;
    std::optional<Refusal> refusal;  // none: the body is read
    std::string detail;
  };
  const Refusal malformed = refusal::MalformedDocument{};
  // bomb.zip is refused for the size it claims, and lying-bomb.zip only after unpacking, with the
  // same ratio but another sentence. An encrypted part gets the EncryptedPdf refusal although the
  // container is a zip. A very long comment and overlapping entries are no reason to refuse.
  const Case cases[] = {
      {"too-many-parts.zip", refusal::TooManyParts{513, 512},
       "this file lists 513 parts; a document has tens, not that many"},
      {"longest-comment.zip", std::nullopt, ""},
      {"overlapping.zip", std::nullopt, ""},
      {"too-large.zip", refusal::TextTooLarge{8}, kQuoted + " would be 9 MiB once unpacked, past the 8 MiB limit"},
      {"bomb.zip", refusal::CompressionBomb{1015}, kQuoted + " claims to unpack 1015× its size, which no document does"},
      {"lying-bomb.zip", refusal::CompressionBomb{1015},
       "a part of this file unpacked to 1015× its size, which no document does"},
      {"bzip2.zip", malformed, "this file packs its parts with method 12, which this build does not read"},
      {"lzma.zip", malformed, "this file packs its parts with method 14, which this build does not read"},
      {"encrypted.zip", refusal::EncryptedPdf{}, kQuoted + " inside this file is password-protected"},
      {"directory-past-end.zip", malformed, "the zip ends mid-field"},
      {"cut-short.zip", malformed, "an entry runs past the end of the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = testing::fixture_file(std::string("documents/zip/") + c.file);
    const auto bytes = test::as_bytes(file);
    const auto got = read_zip(bytes, "word/document.xml");
    if (c.refusal) {
      // Stops here if the file was read, because there is no error to compare in that case.
      ASSERT_FALSE(got);
      expect_refusal(got.error(), *c.refusal, c.detail);
    } else {
      ASSERT_TRUE(got) << got.error().describe();
      // The result has two layers. The outer one says whether the zip could be read and the inner
      // one whether the entry exists, so both are checked before the double dereference below.
      ASSERT_TRUE(got->has_value());
      EXPECT_EQ(test::as_string(**got), "<w:document/>");
    }
  }
}

}  // namespace
}  // namespace quillet
