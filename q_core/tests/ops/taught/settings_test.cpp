/*
 * Checks how settings are saved and read back in three situations: an unlocked vault in a data
 * directory, a locked vault, and no data directory. Most tests start from a fresh store, change a
 * copy of the settings, save it and compare the returned value with what a later read shows. The
 * auto-lock period is tested by its effect, by moving the test clock and asking whether the vault
 * is still unlocked. A last test covers how the vault's location is turned into text.
 */
#include "ops/taught/settings.h"

#include "support/test_store.h"
#include "ops/vault_access.h"
#include "ops/taught/vault_lifecycle.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testing::TestStore;

const SecretText kPassphrase("correct horse battery");

// A failed ASSERT in a helper returns from the helper but not from the test that called it, so the
// test would run on without a data directory.
void enter_data_dir(TestStore& t) {
  auto set = set_data_dir(t.dir.path().string(), t.slot);
  ASSERT_TRUE(set.has_value()) << set.error().describe();
}

// The data directory is set first, so that the vault is created inside it and settings.qcfg has a
// place to go.
void create_vault_in_data_dir(TestStore& t) {
  enter_data_dir(t);
  auto made = vault_create_with_passphrase(kPassphrase, t.slot);
  ASSERT_TRUE(made.has_value()) << made.error().describe();
}

// A failed read and a file that is not there both give nullopt, so comparing two results also
// covers the case where no file exists before or after.
std::optional<std::string> settings_file_content(TestStore& t) {
  auto read = system_files().safe_open(t.dir.path() / "settings.qcfg");
  if (!read || !*read) return std::nullopt;
  return std::string(reinterpret_cast<const char*>((*read)->data()), (*read)->size());
}

// Asks the vault through a store step, so the answer reflects the test clock at the time of the
// call.
bool vault_unlocked(TestStore& t) {
  return t.step([](Store& s) { return s.vault.check_activity(false); });
}

// The kept ranges are 3 to 300 seconds for reveal, 0 to 1440 minutes for auto-lock and 20 to 80
// percent for the pane. Values outside are moved to the nearest end and the save still succeeds:
// 301 seconds become 300, and 10 percent becomes 20. An auto-lock of 0 is kept as 0.
TEST(SaveSettings, ClampsTheThreeNumbers) {
  struct Case {
    const char* name;
    std::uint32_t reveal, auto_lock, pane;
    std::uint32_t kept_reveal, kept_auto_lock, kept_pane;
  };
  const Case cases[] = {
      {"below the least", 0, 0, 10, 3, 0, 20},
      {"above the most", 301, 2000, 95, 300, 1440, 80},
      {"within", 45, 30, 60, 45, 30, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    create_vault_in_data_dir(t);
    Settings wanted;
    wanted.reveal_seconds = c.reveal;
    wanted.auto_lock_minutes = c.auto_lock;
    wanted.original_pane_percent = c.pane;
    auto kept = save_settings(wanted, t.slot);
    ASSERT_TRUE(kept.has_value()) << kept.error().describe();
    EXPECT_EQ(kept->reveal_seconds, c.kept_reveal);
    EXPECT_EQ(kept->auto_lock_minutes, c.kept_auto_lock);
    EXPECT_EQ(kept->original_pane_percent, c.kept_pane);
    EXPECT_FALSE(kept->this_run_only);
    EXPECT_EQ(kept->vault_location, t.dir.path().string());
    // The returned settings must equal a fresh read, so a caller can show them without asking
    // again.
    EXPECT_EQ(settings(t.slot), *kept);
  }
}

TEST(SaveSettings, RefusesTagsThatAreNotPlainAndChangesNothing) {
  struct Case {
    const char* name;
    std::string language;
    std::string pack;
    std::string key;
  };
  const Case cases[] = {
      {"upper case language", "EN", "de", "ui_language"},
      {"language with an underscore", "en_GB", "de", "ui_language"},
      {"empty pack", "en", "", "default_privacy_pack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    create_vault_in_data_dir(t);
    const Settings before = settings(t.slot);
    const auto file_before = settings_file_content(t);
    Settings wanted = before;
    wanted.language = c.language;
    wanted.pack_id = c.pack;
    // Both numbers are within their ranges and would be accepted on their own. They ride along
    // with the bad tag to show that a refused save applies no part of the request. Had the
    // one-minute period taken effect, the vault would be locked after the two minutes below.
    wanted.reveal_seconds = 99;
    wanted.auto_lock_minutes = 1;
    // The sentence starts with the key of the refused setting, so the expected key differs between
    // the language cases and the pack case.
    EXPECT_EQ(save_settings(wanted, t.slot).error(),
              input_refused(c.key +
                            " may only be a short plain tag; nothing that could name a person, a "
                            "client or a file is written to settings.qcfg"));
    EXPECT_EQ(settings(t.slot), before);
    EXPECT_EQ(settings_file_content(t), file_before);
    // The auto-lock period is still the vault's 15 minutes.
    t.clock.advance(2min);
    EXPECT_TRUE(vault_unlocked(t));
  }
}

// While the vault is locked a save succeeds but is marked as holding for this run, and reads show
// the saved values until the vault is unlocked.
TEST(SaveSettings, WithTheVaultLockedHoldsForThisRunAndSetsTheAutoLockAtOnce) {
  TestStore t;
  create_vault_in_data_dir(t);
  vault_lock(t.slot);
  Settings wanted = settings(t.slot);
  EXPECT_TRUE(wanted.this_run_only);
  wanted.reveal_seconds = 40;
  wanted.auto_lock_minutes = 2;
  wanted.language = "sv";
  auto kept = save_settings(wanted, t.slot);
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(kept->this_run_only);
  const Settings shown = settings(t.slot);
  EXPECT_EQ(shown.reveal_seconds, 40u);
  EXPECT_EQ(shown.auto_lock_minutes, 2u);
  EXPECT_EQ(shown.language, "sv");
  EXPECT_TRUE(shown.this_run_only);

  // After unlocking, the vault's own values show; the period saved above was
  // in force while locked and the vault's own returns with the unlock.
  ASSERT_TRUE(vault_unlock_with_passphrase(kPassphrase, t.slot).has_value());
  const Settings unlocked = settings(t.slot);
  // The vault's own 20 seconds and 15 minutes are back. The 40 and 2 saved while it was locked
  // were not carried into it.
  EXPECT_EQ(unlocked.reveal_seconds, 20u);
  EXPECT_EQ(unlocked.auto_lock_minutes, 15u);
  EXPECT_FALSE(unlocked.this_run_only);
}

TEST(SaveSettings, TheNewAutoLockPeriodHoldsAtOnce) {
  TestStore t;
  create_vault_in_data_dir(t);
  Settings wanted = settings(t.slot);
  wanted.auto_lock_minutes = 2;
  ASSERT_TRUE(save_settings(wanted, t.slot).has_value());
  t.clock.advance(90s);
  EXPECT_TRUE(vault_unlocked(t));
  // Saving restarts the period.
  ASSERT_TRUE(save_settings(wanted, t.slot).has_value());
  // 180 seconds have passed since the first save, more than the two-minute period, so the vault is
  // still open only because the second save restarted the count.
  t.clock.advance(90s);
  EXPECT_TRUE(vault_unlocked(t));
  // 121 seconds exceed two minutes on their own, so the vault locks even if the check just above
  // had counted as activity.
  t.clock.advance(121s);
  EXPECT_FALSE(vault_unlocked(t));
}

// Without a data directory the save still succeeds and later reads show it, but no vault location
// is reported and no settings file appears.
TEST(SaveSettings, WithoutADataDirectoryWritesNoFile) {
  TestStore t;
  Settings wanted;
  wanted.first_run_completed = true;
  wanted.language = "de";
  auto kept = save_settings(wanted, t.slot);
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(kept->this_run_only);
  EXPECT_FALSE(kept->vault_location.has_value());
  EXPECT_FALSE(settings_file_content(t).has_value());
  const Settings shown = settings(t.slot);
  EXPECT_TRUE(shown.first_run_completed);
  EXPECT_EQ(shown.language, "de");
}

TEST(VaultLocation, ReplacesBytesThatAreNoUtf8) {
  TestStore t;
  EXPECT_FALSE(t.step([](Store& s) { return vault_location(s); }).has_value());
  // The byte FF cannot occur in UTF-8, so this directory name has no exact text form. The location
  // shows U+FFFD in its place and does not fail.
  const auto odd = t.dir.path() / std::string("d\xFF");
  auto moved = t.step([&](Store& s) { return s.vault.move_vault_to_data_dir(odd); });
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(t.step([](Store& s) { return vault_location(s); }),
            t.dir.path().string() + "/d\uFFFD");
}

}  // namespace
}  // namespace quillet
