/*
 * Checks the short tag that value_digest derives from a key and a text against values computed
 * elsewhere. Texts that differ only in Unicode composition must share a tag.
 */
#include "crypto/value_digest.h"

#include "support/hex.h"

#include <gtest/gtest.h>

// Expected tags from Python: hashlib.blake2b over u64be(5) | "value" |
// u64be(len) | NFC(text), keyed, digest_size=32, first 4 bytes.

namespace quillet {
namespace {

TEST(ValueDigest, AgreesWithIndependentBlake2bAndIgnoresUnicodeSpelling) {
  const SecretKey key = *SecretKey::from_bytes(
      testing::from_hex("23a6673be553bc983c22204920333ae4dc89db466a28b2874bbc812f32e40b37"));
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  // The two spellings of one name, C3 AB against e followed by CC 88, normalise to the same text
  // and so both give 7B9322F0.
  const Case cases[] = {
      {"plain name", "Anna Schmidt", "335762B1"},
      {"empty text", "", "B7B33F54"},
      {"composed letters", "\xC3\x84rztin Zo\xC3\xAB", "672508E6"},
      {"composed e with diaeresis", "Zo\xC3\xAB", "7B9322F0"},
      {"decomposed e with diaeresis", "Zoe\xCC\x88", "7B9322F0"},
      {"iban with spaces", "DE89 3704 0044 0532 0130 00", "A7EB5E10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = value_digest(key, c.text);
    EXPECT_EQ(tag, c.expected);
    // Four digest bytes make eight upper-case hex digits.
    ASSERT_EQ(tag.size(), 8u);
    EXPECT_EQ(tag.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
}

}  // namespace
}  // namespace quillet
