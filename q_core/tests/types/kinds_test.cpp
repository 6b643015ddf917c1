/*
 * Checks the mappings between a kind and its token code, debug name and stored number, and the way
 * back from the two codes. Unknown codes give an empty optional.
 */
#include "types/kinds.h"

#include <gtest/gtest.h>

#include <set>

namespace quillet {
namespace {

TEST(Kinds, TokenDebugAndStoredCodes) {
  struct Case {
    Kind kind;
    std::string_view token;
    std::string_view debug;
    std::uint8_t stored;
  };
  // Stored numbers and token codes are fixed literals, because text and data written earlier
  // depend on them. The token code need not resemble the kind's name: Birthdate has BORN and
  // Vehicle has PLATE.
  const Case cases[] = {
      {Kind::Person, "PERSON", "Person", 1},        {Kind::Bic, "BIC", "Bic", 13},
      {Kind::TaxId, "TAXID", "TaxId", 6},           {Kind::CustomerNo, "CUSTNO", "CustomerNo", 7},
      {Kind::Address, "ADDR", "Address", 8},        {Kind::Client, "CLIENT", "Client", 11},
      {Kind::Birthdate, "BORN", "Birthdate", 16},   {Kind::Vehicle, "PLATE", "Vehicle", 17},
      {Kind::SocialInsuranceNo, "SVNR", "SocialInsuranceNo", 18},
      {Kind::Custom, "CUSTOM", "Custom", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.debug));
    EXPECT_EQ(kind_token_code(c.kind), c.token);
    EXPECT_EQ(kind_debug_name(c.kind), c.debug);
    EXPECT_EQ(kind_to_stored_code(c.kind), c.stored);
    EXPECT_EQ(kind_from_stored_code(c.stored), c.kind);
    EXPECT_EQ(kind_from_token_code(c.token), c.kind);
  }
}

TEST(Kinds, StoredCodesAreABijectionOntoOneToNineteen) {
  // The set drops duplicates, so a size of kKindCount means that no two kinds share a number. With
  // 1 as the lowest and 19 as the highest, nineteen distinct numbers leave no gap.
  std::set<int> codes;
  for (Kind k : kAllKinds) codes.insert(kind_to_stored_code(k));
  EXPECT_EQ(codes.size(), kKindCount);
  EXPECT_EQ(*codes.begin(), 1);
  EXPECT_EQ(*codes.rbegin(), 19);
  // 0 and 20 lie just outside the range on either side.
  EXPECT_FALSE(kind_from_stored_code(0).has_value());
  EXPECT_FALSE(kind_from_stored_code(20).has_value());
  // Token codes are matched with their case, so the lower-case form finds nothing.
  EXPECT_FALSE(kind_from_token_code("person").has_value());
}

}  // namespace
}  // namespace quillet
