/*
 * Checks the views that read a vault: the text search, the list for a profile and the card of one
 * entity. Both tests teach the store the same four identities through fill and compare what comes
 * back with that model. An unknown number and a locked vault give errors, not empty results.
 */
#include "ops/taught/vault_views.h"

#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Person 1 and the empty entity 4 have no profile, which the profile lists depend on. Value
// numbers run on across identities, so the one value of entity 2 is number 4.
void fill(VaultModel& m) {
  m.profiles = {{"p-acme-1", "Acme", {}}, {"p-beta-2", "Beta", {}}};
  Identity renee{1, EntityKind::Person, "R. Dupont", std::nullopt, {}};
  // Written with a combining acute accent.
  renee.values.push_back({1, Kind::Person, Policy::Always, "Rene\u0301e Dupont", {}, 1, std::nullopt});
  renee.values.push_back({2, Kind::Email, Policy::Always, "renee@example.org", {}, 1, std::nullopt});
  renee.values.push_back({3, Kind::Phone, Policy::Manual, "0301234", {"030 1234"}, 1, std::nullopt});
  Identity acme{2, EntityKind::Client, "Client A", "p-acme-1", {}};
  acme.values.push_back({4, Kind::Company, Policy::Suggest, "acme gmbh",
                         {"ACME", "Acme Group", "Kundennummer Zebra"}, 1, std::nullopt});
  Identity beta{3, EntityKind::Client, "Client B", "p-beta-2", {}};
  Identity empty{4, EntityKind::Custom, "Nothing", std::nullopt, {}};
  m.identities = {renee, acme, beta, empty};
}

// A failed result gives an empty list, just like a search without a match, so the search cases
// assert success first.
std::vector<std::uint32_t> ids(const Result<std::vector<EntityRow>>& rows) {
  std::vector<std::uint32_t> out;
  if (rows)
    for (const auto& r : *rows) out.push_back(r.id);
  return out;
}

TEST(VaultViews, SearchAndLists) {
  testing::TestStore t;
  t.create_vault();
  t.teach(fill);
  using V = std::vector<std::uint32_t>;
  struct Case {
    const char* query;
    V found;
  };
  // Blank queries list everything. "030 12" matches the alias "030 1234" as written.
  const Case search[] = {
      {"  ", {1, 2, 3, 4}},
      {"", {1, 2, 3, 4}},
      {"REN\u00C9E", {1}},          // capitals, precomposed accent
      {"  GmbH\t", {2}},            // trimmed, any profile
      {"zebra", {2}},               // only in an alias
      {"client", {2, 3}},           // names
      {"030 12", {1}},
      {"nobody", {}},
  };
  for (const auto& c : search) {
    SCOPED_TRACE(c.query);
    auto rows = search_vault(c.query, t.slot);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(ids(rows), c.found);
  }
  struct ProfileCase {
    std::optional<std::string> profile;
    V found;
  };
  // A profile lists its own entities and those without one: p-acme-1 gives 2 together with 1 and
  // 4. An unknown profile is no error.
  const ProfileCase lists[] = {
      {std::nullopt, {1, 2, 3, 4}}, {"p-acme-1", {1, 2, 4}}, {"p-none", {1, 4}}};
  for (const auto& c : lists) {
    SCOPED_TRACE(c.profile.value_or("none"));
    EXPECT_EQ(ids(entities(c.profile, t.slot)), c.found);
  }
  auto all = entities(std::nullopt, t.slot);
  ASSERT_TRUE(all.has_value());
  // Policies without a value are left out of the summary.
  EXPECT_EQ((*all)[0], (EntityRow{1, EntityKind::Person, "R. Dupont", std::nullopt, 3,
                                  "2 always \u00B7 1 manual only"}));
  EXPECT_EQ((*all)[1].policy_summary, "1 suggest");
  EXPECT_EQ((*all)[3].policy_summary, "");
}

TEST(VaultViews, Cards) {
  testing::TestStore t;
  t.create_vault();
  t.teach(fill);
  // The 3 counts the value's aliases.
  EXPECT_EQ(entity(2, t.slot),
            (EntityCard{2, EntityKind::Client, "Client A", "p-acme-1",
                        {{4, Kind::Company, 3, Policy::Suggest}}}));
  auto empty = entity(4, t.slot);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->values.empty());
  // Entity 4 exists without values and gets an empty card; 99 does not exist and gets an error.
  EXPECT_EQ(entity(99, t.slot).error(), ApiError{api_error::UnknownToken{}});
  t.lock_vault();
  const ApiError locked = api_error::VaultLocked{};
  EXPECT_EQ(entity(1, t.slot).error(), locked);
  EXPECT_EQ(search_vault("x", t.slot).error(), locked);
  EXPECT_EQ(entities(std::nullopt, t.slot).error(), locked);
}

}  // namespace
}  // namespace quillet
