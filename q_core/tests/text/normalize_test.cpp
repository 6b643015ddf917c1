#include "text/normalize.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(same_normalised_text("Ren\xC3\xA9", "Rene\xCC\x81"));
  EXPECT_FALSE(same_normalised_text("Rene", "Ren\xC3\xA9"));
}

TEST(Normalize, NfcWithOffsetsMapsBackToTheOriginal) {
  const std::string text = "Herr Rene\xCC\x81 M\xC3\xBCller";  // decomposed é
  const auto n = nfc_with_offsets(text);
  EXPECT_EQ(n.text, "Herr Ren\xC3\xA9 M\xC3\xBCller");
  ASSERT_EQ(n.to_original.size(), n.text.size() + 1);
  const std::size_t start = n.text.find("Ren");
  const std::size_t end = start + std::string("Ren\xC3\xA9").size();
  EXPECT_EQ(text.substr(n.to_original[start], n.to_original[end] - n.to_original[start]), "Rene\xCC\x81");
  EXPECT_EQ(n.to_original.back(), text.size());
}

}  // namespace
}  // namespace quillet
