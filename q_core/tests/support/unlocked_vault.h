// A vault created in a fresh data directory, unlocked, with cheap passphrase
// costs and a clock the test moves.
#pragma once

#include "support/temp_dir.h"
#include "support/faulty_files.h"
#include "vault/vault.h"

#include <gtest/gtest.h>

namespace quillet::testing {

struct UnlockedVault {
  UnlockedVault() : vault(files, clock, system_random(), KdfCosts{8, 1, 1}) {
    // One instance alone in its directory: as if each step held writing.lock.
    vault.set_write_permit(WritePermit::granted(dir.path()));
    EXPECT_TRUE(vault.move_vault_to_data_dir(dir.path()).has_value());
    EXPECT_TRUE(vault.create_vault(SecretText("passphrase")).has_value());
  }
  // Replaces the model's contents (keeping what `fill` leaves) and commits.
  template <class Fill>
  void set(Fill&& fill) {
    auto done = vault.update([&](VaultModel& m) -> Result<void> {
      fill(m);
      return {};
    });
    EXPECT_TRUE(done.has_value()) << done.error().describe();
  }
  std::string vault_file() const { return read_file(dir / "vault.qv"); }

  TempDir dir;
  FaultyFiles files;
  ManualClock clock;
  Vault vault;
};

}  // namespace quillet::testing
