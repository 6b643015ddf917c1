/*
 * Tests Unicode normalisation in three layers: the normalised text itself, the mapping of
 * positions between the original and its NFC form, and the quick question whether a text is NFC
 * already. The position tests build on each other: the per-byte map of nfc_with_offsets is checked
 * by hand first, then serves as the reference for the spans that nfc_with_spans returns. Inputs
 * are written as UTF-8 bytes where composed and decomposed letters would look alike.
 */
#include "text/normalize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace quillet {
namespace {

TEST(Normalize, ForMatching) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"composes e and acute", "Rene\xCC\x81", "Ren\xC3\xA9"},
      {"drops a soft hyphen and a zero-width space", "Ver\xC2\xADsi\xE2\x80\x8B" "cherung", "Versicherung"},
      {"ASCII unchanged", "Anna Berg\t12", "Anna Berg\t12"},
      {"drops a byte-order mark", "\xEF\xBB\xBF" "Anna", "Anna"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalize_for_matching(c.input), c.expected);
  }
  // NFC alone keeps format controls.
  EXPECT_EQ(nfc_text("a\xC2\xAD" "e\xCC\x81"), "a\xC2\xAD\xC3\xA9");
  EXPECT_EQ(nfc_lower("M\xC3\x9CLLER"), "m\xC3\xBCller");
  // The same letter composed and decomposed counts as equal, while a missing accent is a real
  // difference.
  EXPECT_TRUE(same_normalised_text("Ren\xC3\xA9", "Rene\xCC\x81"));
  EXPECT_FALSE(same_normalised_text("Rene", "Ren\xC3\xA9"));
}

TEST(Normalize, NfcWithOffsetsMapsBackToTheOriginal) {
  const std::string text = "Herr Rene\xCC\x81 M\xC3\xBCller";  // decomposed é
  const auto n = nfc_with_offsets(text);
  EXPECT_EQ(n.text, "Herr Ren\xC3\xA9 M\xC3\xBCller");
  // One entry for each byte of the NFC text and one more for its end, so that the end of a span
  // can be looked up even when it is the end of the text.
  ASSERT_EQ(n.to_original.size(), n.text.size() + 1);
  const std::size_t start = n.text.find("Ren");
  const std::size_t end = start + std::string("Ren\xC3\xA9").size();
  // The name covers bytes 5 to 10 in the NFC text, where é takes two bytes, and 5 to 11 in the
  // original, where e and its accent take three.
  EXPECT_EQ(text.substr(n.to_original[start], n.to_original[end] - n.to_original[start]), "Rene\xCC\x81");
  EXPECT_EQ(n.to_original.back(), text.size());
}

TEST(Normalize, NfcWithSpansCoversTheSegmentsASpanTouches) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<ByteSpan> spans;
  };
  const std::string decomposed = "Herr Rene\xCC\x81 M\xC3\xBCller";  // é as e and a combining acute
  const Case cases[] = {
      {"ASCII only", "Anna Berg", {{0, 4}, {5, 9}}},
      {"a whole decomposed letter", decomposed, {{5, 11}}},
      {"ends between a letter and its accent", decomposed, {{5, 9}}},
      {"starts on the accent", decomposed, {{9, 11}}},
      {"inside the accent's segment only", decomposed, {{8, 9}}},
      {"already composed", "M\xC3\xBCller und M\xC3\xBCller", {{0, 7}, {12, 19}, {1, 3}}},
      {"out of order and overlapping", decomposed, {{12, 19}, {0, 11}, {5, 6}, {18, 19}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto spans = nfc_with_spans(c.text, c.spans);
    // The spans a per-byte map gives: from the start of the segment holding
    // the span's start to the first segment that begins at or after its end.
    const auto mapped = nfc_with_offsets(c.text);
    EXPECT_EQ(spans.text, mapped.text);
    const auto& map = mapped.to_original;
    ASSERT_EQ(spans.spans.size(), c.spans.size());
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
      // The last map entry not past the span's start names its segment. For a start on the accent,
      // byte 9, that is 8, where the e begins; the map begins with 0, so there is an entry to step
      // back to.
      const std::size_t segment = *std::prev(std::upper_bound(map.begin(), map.end(), c.spans[i].start));
      // Both bytes of the composed é map back to 8, and lower_bound picks the first of them, so
      // the span does not begin inside the letter.
      const auto from = static_cast<std::size_t>(std::lower_bound(map.begin(), map.end(), segment) - map.begin());
      // An end between e and accent, byte 9, finds the entry 11 at NFC offset 10, so the whole é
      // is taken in.
      const auto to = static_cast<std::size_t>(std::lower_bound(map.begin(), map.end(), c.spans[i].end) - map.begin());
      // Results are compared index by index: they keep the order of the spans given, even when
      // those are unsorted or overlap.
      EXPECT_EQ(spans.spans[i], (ByteSpan{from, to})) << i;
    }
  }
  const auto split = nfc_with_spans("Rene\xCC\x81", std::vector<ByteSpan>{{0, 4}});
  EXPECT_EQ(split.spans.front(), (ByteSpan{0, 5})) << "the span grows over the whole composed letter";
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

// is_nfc_text answers what comparing nfc_text with the text would.
TEST(Normalize, IsNfcTextAgreesWithNfcText) {
  struct Case {
    const char* name;
    std::string text;
    bool nfc;
  };
  // The two jamo compose into one syllable although neither is a combining mark, so looking for
  // accents alone would not be enough to answer this case.
  const std::vector<Case> cases = {
      {"empty", "", true},
      {"ascii", "Herr Mueller, Telefon 030 1234567", true},
      {"composed", "Herr M\u00fcller in K\u00f8benhavn", true},
      {"decomposed", "Herr Mu\u0308ller", false},
      {"hangul jamo", "\u1100\u1161", false},
      {"arabic", "\u0627\u0644\u0633\u064a\u062f", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_nfc_text(c.text), c.nfc);
    // Holds the table's own answer against nfc_text, so a wrong expectation cannot pass unnoticed.
    EXPECT_EQ(nfc_text(c.text) == c.text, c.nfc);
  }
}

}  // namespace
}  // namespace quillet
