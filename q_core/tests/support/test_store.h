// A store of its own for one test, as the app's one store but with a vault of
// cheap passphrase costs, a file system the test can make fail, a clock the
// test moves, an alarm the test rings, and a fresh data directory once the
// test asks for one.
#pragma once

#include "support/faulty_files.h"
#include "support/manual_alarm.h"
#include "support/temp_dir.h"
#include "ops/store.h"
#include "vault/vault.h"

#include <gtest/gtest.h>

#include <utility>

namespace quillet::testing {

struct TestStore {
  TestStore()
      : TestStore([this](std::function<void()> ring) {
          auto made = std::make_unique<ManualAlarm>(std::move(ring), clock);
          alarm = made.get();
          return made;
        }) {}
  // With the alarm `make_alarm` makes instead (a real one); `alarm` stays null.
  explicit TestStore(const AlarmMaker& make_alarm)
      : slot(
            [this] {
              return Store{.file_settings = {std::nullopt, default_file_settings()},
                           .run_vault_settings = default_vault_settings(),
                           .vault = Vault(files, clock, system_random(), KdfCosts{8, 1, 1})};
            },
            system_files(), make_alarm) {}

  void use_data_dir() {
    auto moved = slot.run([&](Store& s) { return s.vault.move_vault_to_data_dir(dir.path()); });
    ASSERT_TRUE(moved.has_value()) << moved.error().describe();
  }
  // A new vault in the data directory, unlocked.
  void create_vault() {
    use_data_dir();
    auto made = slot.run([&](Store& s) { return s.vault.create_vault(SecretText("passphrase")); });
    ASSERT_TRUE(made.has_value()) << made.error().describe();
  }
  void lock_vault() {
    slot.run([](Store& s) { s.vault.lock_vault(); });
  }
  template <class Fill>
  void teach(Fill&& fill) {
    auto done = slot.run([&](Store& s) {
      return s.vault.update([&](VaultModel& m) -> Result<void> {
        fill(m);
        return {};
      });
    });
    ASSERT_TRUE(done.has_value()) << done.error().describe();
  }
  // Runs `body` (Store& -> T) as one locked step.
  template <class Body>
  decltype(auto) step(Body&& body) {
    return slot.run(std::forward<Body>(body));
  }

  TempDir dir;
  FaultyFiles files;
  ManualClock clock;
  ManualAlarm* alarm = nullptr;  // the slot's, when it is one; set as the slot is made
  StoreSlot slot;
};

}  // namespace quillet::testing
