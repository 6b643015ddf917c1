/*
 * Checks the read-only summaries for the home and vault screens across the vault's states: absent,
 * locked, unlocked and locked by idle time. Without an unlocked vault the counts are zero and the
 * lists of vault content empty, while what does not depend on it, such as kinds, packs and
 * settings, is still filled. Each summary carries the store's revision, taken before its parts are
 * read, so a change that slips in between leaves it visibly out of date. Most tests share one
 * fixture, two_identities, to know the counts in advance.
 */
#include "ops/snapshots/app_snapshots.h"

#include "support/temp_dir.h"
#include "support/test_store.h"
#include "ops/scan_inputs.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

using namespace std::chrono_literals;

// Adds three identities, the middle one without values, so that identity and value counts cannot
// be confused with "identities that have values". The value numbers 4, 2, 3 are deliberately out
// of order, which lets a test tell vault order from sorting by number.
void two_identities(VaultModel& m) {
  m.profiles = {{"p-acme-1", "Acme", {"de"}}};
  Identity first{1, EntityKind::Person, "Erika", std::nullopt, {}};
  first.values.push_back({4, Kind::Person, Policy::Always, "Erika Mustermann", {}, 1, std::nullopt});
  first.values.push_back({2, Kind::Email, Policy::Always, "erika@example.org", {}, 2, std::nullopt});
  Identity empty{2, EntityKind::Custom, "Nothing yet", std::nullopt, {}};
  Identity second{3, EntityKind::Client, "Acme", "p-acme-1", {}};
  second.values.push_back({3, Kind::Company, Policy::Manual, "Acme GmbH", {}, 3, std::nullopt});
  m.identities = {first, empty, second};
  ASSERT_TRUE(add_protected_word(m, Kind::Person, "Berlin", "__Q_AB12_PERSON_1111__", 1));
}

TEST(AppSnapshots, NoVaultAndLockedVault) {
  testing::TestStore t;
  // Both rounds use one store, so Absent must come first: the second round creates the vault.
  for (VaultState state : {VaultState::Absent, VaultState::Locked}) {
    SCOPED_TRACE(static_cast<int>(state));
    if (state == VaultState::Locked) {
      t.create_vault();
      // The vault is filled before it is locked, so the zeros below mean that its content is
      // withheld and not that there is none.
      t.teach(two_identities);
      t.lock_vault();
    }
    auto home = home_snapshot(t.slot);
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->vault_state, state);
    EXPECT_EQ(home->identities, 0u);
    EXPECT_EQ(home->values, 0u);
    EXPECT_TRUE(home->profiles.empty());
    EXPECT_EQ(home->packs, packs());
    EXPECT_EQ(home->kinds, kinds());
    EXPECT_EQ(home->settings, settings(t.slot));
    EXPECT_EQ(home->revision, store_revision(t.slot));
    auto vault = vault_snapshot(t.slot);
    ASSERT_TRUE(vault.has_value());
    EXPECT_EQ(vault->vault_state, state);
    EXPECT_EQ(vault->identities, 0u);
    EXPECT_EQ(vault->values, 0u);
    EXPECT_TRUE(vault->profiles.empty());
    EXPECT_TRUE(vault->taught_values.empty());
    EXPECT_FALSE(vault->has_values);
    EXPECT_EQ(vault->protected_words, 0u);
  }
}

TEST(AppSnapshots, KindTableOrder) {
  const auto rows = kinds();
  // An ASSERT, because the loop and the fixed indexes up to 18 below rely on there being 19 rows.
  ASSERT_EQ(rows.size(), 19u);
  const Kind order[] = {Kind::Person, Kind::Company, Kind::Client, Kind::Project, Kind::Contract,
                        Kind::Email, Kind::Phone, Kind::Address, Kind::Iban, Kind::Bic,
                        Kind::Account, Kind::TaxId, Kind::CustomerNo, Kind::IdCard,
                        Kind::Birthdate, Kind::Vehicle, Kind::SocialInsuranceNo,
                        Kind::EmployeeNo, Kind::Custom};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].kind, order[i]) << i;
    EXPECT_FALSE(rows[i].flag);
  }
  EXPECT_EQ(rows[5].name, "E-mail");
  EXPECT_EQ(rows[18].name, "Something else");
}

TEST(AppSnapshots, UnlockedVaultCountsAndRows) {
  testing::TestStore t;
  t.create_vault();
  t.teach(two_identities);
  Settings wanted = settings(t.slot);
  wanted.reveal_seconds = 45;
  // A saved value shows that the home snapshot reports the current settings and not the defaults.
  ASSERT_TRUE(save_settings(wanted, t.slot).has_value());
  auto vault = vault_snapshot(t.slot);
  ASSERT_TRUE(vault.has_value()) << vault.error().describe();
  EXPECT_EQ(vault->vault_state, VaultState::Unlocked);
  // The identity without values is counted too, while values add up to 2 + 0 + 1 = 3.
  EXPECT_EQ(vault->identities, 3u);
  EXPECT_EQ(vault->values, 3u);
  EXPECT_TRUE(vault->has_values);
  EXPECT_EQ(vault->protected_words, 1u);
  ASSERT_EQ(vault->taught_values.size(), 3u);
  // Rows follow the identities and the values within each: 4 and 2 from the first, 3 from the
  // last.
  EXPECT_EQ(vault->taught_values[0].number, 4u);
  EXPECT_EQ(vault->taught_values[1].number, 2u);
  EXPECT_EQ(vault->taught_values[2].number, 3u);
  EXPECT_EQ(vault->taught_values[2].note, "You taught Quillet this value. Scope: Acme.");
  EXPECT_EQ(vault->profiles, (std::vector<ProfileRow>{{"p-acme-1", "Acme", {"de"}}}));
  // A row may name the identity or its scope but must not contain a taught value. "Acme" on its
  // own passes, since the search is for the full "Acme GmbH".
  for (const auto& row : vault->taught_values)
    for (const char* spelling : {"Erika Mustermann", "erika@example.org", "Acme GmbH"})
      for (const auto& field : {row.identity_name, row.note, row.profile.value_or(""),
                                row.profile_name.value_or("")})
        EXPECT_EQ(field.find(spelling), std::string::npos) << spelling;
  auto home = home_snapshot(t.slot);
  ASSERT_TRUE(home.has_value());
  EXPECT_EQ(home->identities, 3u);
  EXPECT_EQ(home->values, 3u);
  EXPECT_EQ(home->profiles, vault->profiles);
  EXPECT_EQ(home->settings.reveal_seconds, 45u);
  EXPECT_EQ(home->settings, settings(t.slot));
  EXPECT_EQ(store_revision(t.slot), vault->revision);  // reading raised nothing
}

TEST(AppSnapshots, AutoLockPeriodPassed) {
  testing::TestStore t;
  t.create_vault();
  t.teach(two_identities);
  // Nothing locks the vault explicitly. The snapshot itself has to find that the idle period is
  // over and report the locked state with its zero counts.
  t.clock.advance(16min);
  auto vault = vault_snapshot(t.slot);
  ASSERT_TRUE(vault.has_value());
  EXPECT_EQ(vault->vault_state, VaultState::Locked);
  EXPECT_EQ(vault->identities, 0u);
  EXPECT_EQ(vault->protected_words, 0u);
}

// A clock that runs `hook` once at its next idle-time reading.
class HookedClock final : public Clock {
public:
  std::chrono::steady_clock::time_point monotonic_now() const override {
    return clock.monotonic_now();
  }
  BootClock::time_point boot_now() const override {
    // The hook is emptied before it is called, so it runs once even if it causes another reading
    // of this clock. It must be set anew for each use.
    if (auto h = std::exchange(hook, nullptr)) h();
    return clock.boot_now();
  }
  std::uint64_t unix_now() const override { return clock.unix_now(); }
  ManualClock clock;
  // Mutable because boot_now is const and still has to clear it.
  mutable std::function<void()> hook;
};

// A change made between the snapshot's steps leaves its revision below the
// store's, so the UI sees it is stale and reads again.
TEST(AppSnapshots, RevisionReadBeforeTheParts) {
  testing::TempDir dir;
  testing::FaultyFiles files;
  HookedClock clock;
  // The slot is built by hand so that the vault runs on the hooked clock. The directory, files and
  // clock are declared earlier and so outlive it.
  StoreSlot slot([&] {
    return Store{.file_settings = {std::nullopt, default_file_settings()},
                 .run_vault_settings = default_vault_settings(),
                 .vault = Vault(files, clock, system_random(), KdfCosts{8, 1, 1})};
  });
  slot.run([&](Store& s) { ASSERT_TRUE(s.vault.move_vault_to_data_dir(dir.path())); });
  slot.run([&](Store& s) { ASSERT_TRUE(s.vault.create_vault(SecretText("passphrase"))); });
  // The hook fires while a step is already running, so it changes the store through this pointer
  // instead of starting a step of its own.
  Store* store = slot.run([](Store& s) { return &s; });
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "home" : "vault");
    // Runs inside the vault-state step, as another operation's change would
    // between two steps.
    clock.hook = [&] { ++store->revision; };
    const std::uint32_t revision =
        which == 0 ? home_snapshot(slot)->revision : vault_snapshot(slot)->revision;
    // If the revision was r when the snapshot began, the hook makes the store's r + 1. A revision
    // read after the parts would equal the store's and hide the change.
    EXPECT_LT(revision, store_revision(slot));
  }
}

}  // namespace
}  // namespace quillet
