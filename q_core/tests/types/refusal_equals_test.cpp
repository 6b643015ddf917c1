/*
 * Checks the equality functions for the two refusal families. Two refusals are equal only if they
 * hold the same variant and every field agrees. Both tests walk a table of pairs and compare each
 * pair in both directions.
 */
#include "types/refusal_equals.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(RefusalEquals, ComparesVariantAndEveryField) {
  struct Case {
    const char* name;
    Refusal a, b;
    bool equal;
  };
  // Most unequal rows change a single number, so a comparison that skipped that field would fail
  // by name. The row with 4 on both sides has equal numbers in different variants, which catches
  // code that compares the fields without the variant.
  const Case cases[] = {
      {"pages equal, limits differ", refusal::TooManyPages{2500, 2000}, refusal::TooManyPages{2500, 2001}, false},
      {"same pages and limit", refusal::TooManyPages{2500, 2000}, refusal::TooManyPages{2500, 2000}, true},
      {"no fields", refusal::EncryptedPdf{}, refusal::EncryptedPdf{}, true},
      {"second number of encoding", refusal::UnsupportedEncoding{3, 40}, refusal::UnsupportedEncoding{3, 41}, false},
      {"first number of size", refusal::DocumentTooLarge{40, 32}, refusal::DocumentTooLarge{41, 32}, false},
      {"second number of parts", refusal::TooManyParts{9, 8}, refusal::TooManyParts{9, 7}, false},
      {"one number", refusal::TookTooLong{100}, refusal::TookTooLong{101}, false},
      {"other variant, same number", refusal::ScannedPdfNoTextLayer{4}, refusal::UnreadableStructure{4}, false},
      {"other fieldless variant", refusal::MalformedDocument{}, refusal::EmptyDocument{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal_equals(c.a, c.b), c.equal);
    // Swapping the arguments must not change the answer. This catches a comparison that looks only
    // at the variant or fields of its first argument.
    EXPECT_EQ(refusal_equals(c.b, c.a), c.equal);
  }
}

TEST(NetworkRefusalEquals, ComparesVariantAndEveryField) {
  struct Case {
    const char* name;
    NetworkRefusal a, b;
    bool equal;
  };
  // The payload rows differ only in the limit, 256 against 257. Timeout and BadStatus both carry
  // 20000 and must still be unequal. The fieldless rows show that having nothing to compare makes
  // two refusals equal only within the same variant.
  const Case cases[] = {
      {"payload both numbers equal", network_refusal::PayloadTooLarge{300, 256}, network_refusal::PayloadTooLarge{300, 256}, true},
      {"payload limit differs", network_refusal::PayloadTooLarge{300, 256}, network_refusal::PayloadTooLarge{300, 257}, false},
      {"timeout and status of one number", network_refusal::Timeout{20000}, network_refusal::BadStatus{20000}, false},
      {"redirect status differs", network_refusal::Redirected{301}, network_refusal::Redirected{302}, false},
      {"no fields", network_refusal::Unreachable{}, network_refusal::Unreachable{}, true},
      {"other fieldless variant", network_refusal::NotConnected{}, network_refusal::VaultLocked{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(network_refusal_equals(c.a, c.b), c.equal);
    EXPECT_EQ(network_refusal_equals(c.b, c.a), c.equal);
  }
}

}  // namespace
}  // namespace quillet
