/*
 * Checks that giving a token a further spelling protects the free places of that spelling and
 * records it as an alias. Both tests start from a document whose first "Anna" is already
 * protected, then compare the returned count of places with the expected one. Finding places
 * ignores letter case, whereas recording an alias does not.
 */
#include "ops/document/token_alias.h"

#include "ops/document/protect_selection.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;

struct Protected {
  TestStore t;
  std::uint32_t n = 0;
  std::string token;
};

// "Anna" protected once as a person at 0..4 in "Anna, ANNA and Annie: anna".
void protect_first_anna(Protected& d) {
  d.n = open_text(d.t, "Anna, ANNA and Annie: anna");
  auto outcome = protect(d.t.slot, d.n, {0, 4}, Scope::Once, Kind::Person);
  // ASSERT_TRUE needs a void function, which is why the caller's struct is filled instead of a new
  // one returned.
  ASSERT_TRUE(outcome.has_value());
  d.token = std::get<protect_outcome::Applied>(*outcome).token;
}

TEST(AddAlias, ProtectsEveryFreePlaceOfTheSpellingUnderTheToken) {
  struct Case {
    const char* name;
    std::string spelling;
    std::uint32_t places;
    std::vector<std::string> aliases;
  };
  // With 0..4 taken, "Anna" and "anna" both match "ANNA" at 6..10 and "anna" at 22..26, which
  // gives 2. "Annie" at 15..20 is a different word and is not counted.
  const Case cases[] = {
      {"the token's own value: no alias, its free places protected", "Anna", 2, {}},
      {"the value in other letter case is another spelling", "anna", 2, {"anna"}},
      {"a new spelling", "Annie", 1, {"Annie"}},
      {"a spelling that stands nowhere", "Anne", 0, {"Anne"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Protected d;
    protect_first_anna(d);
    const auto revision = store_revision(d.t.slot);
    EXPECT_EQ(add_alias(d.t.slot, d.n, d.token, c.spelling), c.places);
    const Bench b = bench_of(d.t, d.n);
    EXPECT_EQ(b.tokens.at(d.token).aliases, c.aliases);
    EXPECT_EQ(b.protections.size(), 1u + c.places);
    for (const auto& p : b.protections) {
      EXPECT_EQ(p.token, d.token);
      EXPECT_EQ(p.reason, "selected by you");
      EXPECT_EQ(p.scope, Scope::Once);
      EXPECT_EQ(p.source, Source::ByHand);
      EXPECT_TRUE(p.decided_by_you);
    }
    EXPECT_EQ(b.next_act, 3u);
    // Only added places raise the document revision: "Anne" is stored as an alias but stands
    // nowhere, so the revision stays at 2.
    EXPECT_EQ(b.revision, c.places > 0 ? 3u : 2u);
    EXPECT_EQ(store_revision(d.t.slot), revision);
  }
}

TEST(AddAlias, CoveredPlacesAndUnknownTokens) {
  Protected d;
  protect_first_anna(d);
  ASSERT_EQ(add_alias(d.t.slot, d.n, d.token, "Anna"), 2u);
  EXPECT_EQ(add_alias(d.t.slot, d.n, d.token, "ANNA"), 0u);  // every place covered
  EXPECT_EQ(add_alias(d.t.slot, d.n, "__Q_FFFF_PERSON_0000__", "Anna").error(),
            ApiError(api_error::UnknownToken{}));
  EXPECT_EQ(add_alias(d.t.slot, d.n + 1, d.token, "Anna").error(), invalid_session());
  EXPECT_EQ(store_revision(d.t.slot), 2u);
}

}  // namespace
}  // namespace quillet
