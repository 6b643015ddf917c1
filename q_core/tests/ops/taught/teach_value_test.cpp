/*
 * Checks where a taught value ends up in the vault model. Values are gathered in a learned
 * identity for their reach, one for the whole vault and one for each client, and that identity is
 * found again by its name. Each test teaches through the vault and then looks at the model
 * directly.
 */
#include "ops/taught/entities.h"

#include "support/unlocked_vault.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::UnlockedVault;

TEST(TeachValue, OnceForEachReachUnderItsLearnedIdentity) {
  UnlockedVault v;
  v.clock.set_unix(1700000000);
  const std::optional<std::string> client = "client-1";
  ASSERT_TRUE(teach_value_in_vault(v.vault, "Koeln", std::nullopt, Kind::Address).has_value());
  // The same text in the same reach adds nothing even with another kind, and the first kind,
  // Address, stays.
  ASSERT_TRUE(teach_value_in_vault(v.vault, "Koeln", std::nullopt, Kind::Person).has_value());
  // Another composition of a taught spelling is the same spelling.
  ASSERT_TRUE(teach_value_in_vault(v.vault, "Zo\xC3\xAB", client, Kind::Person).has_value());
  // The line above spells ë as one character, this one as a plain e followed by a combining
  // diaeresis. Both count as one value.
  ASSERT_TRUE(teach_value_in_vault(v.vault, "Zoe\xCC\x88", client, Kind::Person).has_value());
  // A value known to the whole vault is still added for the client, because repeats are looked for
  // within one reach.
  ASSERT_TRUE(teach_value_in_vault(v.vault, "Koeln", client, Kind::Address).has_value());

  const auto& ids = v.vault.model()->identities;
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0].name, "Learned from your documents");
  EXPECT_EQ(ids[0].profile, std::nullopt);
  EXPECT_EQ(ids[0].entity_kind, EntityKind::Custom);
  ASSERT_EQ(ids[0].values.size(), 1u);
  EXPECT_EQ(ids[0].values[0],
            (VaultValue{1, Kind::Address, Policy::Always, "Koeln", {}, 1700000000, std::nullopt}));
  EXPECT_EQ(ids[1].name, "Learned from this client's documents");
  EXPECT_EQ(ids[1].profile, client);
  ASSERT_EQ(ids[1].values.size(), 2u);
  // Value numbers run across identities: the vault's Koeln took 1, Zoë 2 and the client's Koeln 3.
  // The two repeats used up no number.
  EXPECT_EQ(ids[1].values[1].number, 3u);
}

TEST(TeachValue, ARenamedLearnedIdentityIsNoLongerUsed) {
  UnlockedVault v;
  ASSERT_TRUE(teach_value_in_vault(v.vault, "Anna", std::nullopt, Kind::Person).has_value());
  // With its name changed, the identity no longer matches the lookup, so the next taught value
  // starts a second one with the original name and leaves the renamed one to the user.
  v.set([](VaultModel& m) { m.identities[0].name = "Friends"; });
  ASSERT_TRUE(teach_value_in_vault(v.vault, "Berg", std::nullopt, Kind::Person).has_value());
  const auto& ids = v.vault.model()->identities;
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[1].name, "Learned from your documents");
  EXPECT_EQ(ids[1].number, 2u);
}

TEST(TeachValue, ALockedVaultLearnsNothing) {
  UnlockedVault v;
  v.vault.lock_vault();
  EXPECT_EQ(teach_value_in_vault(v.vault, "Anna", std::nullopt, Kind::Person).error(),
            ApiError(api_error::VaultLocked{}));
}

}  // namespace
}  // namespace quillet
