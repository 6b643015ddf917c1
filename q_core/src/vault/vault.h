// The vault's state in the store: which data directory and vault file are
// current, whether the vault is unlocked, and the unlocked contents with their
// master key. Every method runs with the store lock held.
//
// There is no timer: each access first asks whether the unlocked vault has
// been idle longer than its auto-lock period, and locks it if so. Before any
// change the file is read again and the change is refused when another
// process has written it meanwhile. A change is made on a copy of the model
// and installed only once it is on disk.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/random_source.h"
#include "platform/secret_bytes.h"
#include "crypto/keys.h"
#include "vault/vault_file.h"
#include "vault/vault_model.h"
#include "vault/write_permit.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillet {

inline constexpr std::string_view kVaultFileName = "vault.qv";
// Where a write of vault.qv in `data_dir` stands until it is whole.
std::filesystem::path vault_temporary_path(const std::filesystem::path& data_dir);

// The vault value shown in clear at the moment.
struct Reveal {
  std::chrono::steady_clock::time_point until;
  std::uint32_t identity = 0;
  std::uint32_t value = 0;
};

// What unlocking (or creating) found: identities and their values in total.
struct VaultCounts {
  std::uint32_t identities = 0;
  std::uint32_t values = 0;
  bool operator==(const VaultCounts&) const = default;
};

class Vault {
public:
  // Tests pass cheap passphrase-key costs for the vaults they create.
  explicit Vault(FileSystem& files = system_files(), const Clock& clock = system_clock(),
                 RandomSource& random = system_random(),
                 const KdfCosts& new_vault_costs = kNewVaultCosts)
      : files_(files), clock_(clock), random_(random), new_vault_costs_(new_vault_costs) {}

  // ---- Files and state ----

  const std::optional<std::filesystem::path>& data_dir() const { return data_dir_; }
  // Whether the running operation holds writing.lock; every write of
  // vault.qv asks it first. The store sets it for each locked step.
  const WritePermit& write_permit() const { return write_permit_; }
  void set_write_permit(WritePermit permit) { write_permit_ = std::move(permit); }
  // Makes the directory, makes it current, locks the vault and reads its
  // vault file afresh.
  Result<void> move_vault_to_data_dir(const std::filesystem::path& dir);

  // Reads vault.qv when no file is loaded and a data directory is set.
  void load_vault_file();
  // Activity check, then load_vault_file, then the state.
  VaultState vault_state_of();
  // Success when vault.qv is still what this vault last read or wrote.
  Result<void> check_vault_unchanged();

  void lock_vault();
  // Numbers its conversations past the session files already in the data
  // directory.
  Result<VaultCounts> create_vault(const SecretText& passphrase);
  Result<VaultCounts> unlock_vault(const SecretText& passphrase);
  // Works on a locked vault too: it needs neither the model nor the key.
  Result<void> change_passphrase(const SecretText& old_passphrase,
                                 const SecretText& new_passphrase);

  // ---- Activity ----

  // Locks the vault when it has been idle longer than its auto-lock period;
  // with `stamp`, a vault still unlocked counts as used now. Returns whether
  // it is unlocked.
  bool check_activity(bool stamp);
  // Sets the auto-lock period from the given minutes (0: never) and restarts
  // the activity clock.
  void set_auto_lock_minutes(std::uint32_t minutes);

  // ---- Contents ----

  // The unlocked contents; null while locked. No activity check.
  const VaultModel* model() const { return model_ ? &*model_ : nullptr; }
  const SecretKey* master_key() const { return master_key_ ? &*master_key_ : nullptr; }

  // Runs `change` (VaultModel& -> Result<T>) on a copy of the unlocked model
  // and commits the copy: the activity check with stamp, the key, and an
  // unchanged file are required first. The copy replaces the model only when
  // it has been written; on any failure the model stays as it was.
  template <class Change>
  std::invoke_result_t<Change, VaultModel&> update(Change&& change);

  // ---- Other members ----

  std::optional<Reveal>& reveal() { return reveal_; }
  std::uint64_t lock_count() const { return lock_count_; }
  const Clock& clock() const { return clock_; }
  RandomSource& random() { return random_; }
  FileSystem& files() { return files_; }

private:
  struct ReadOutcome {
    std::optional<std::vector<std::byte>> content;  // absent: missing or unreadable
    Result<VaultFile> file = fail(api_error::VaultAbsent{});
    std::optional<ApiError> read_error;
  };

  std::optional<std::filesystem::path> vault_path() const;
  Result<std::optional<std::vector<std::byte>>> read_vault_bytes();
  // load_vault_file's reading, without installing anything.
  ReadOutcome read_vault_file();
  void install_read(ReadOutcome read);
  Result<void> prepare_change();
  Result<void> commit(VaultModel next);
  // Writes `file` as vault.qv and, on success, makes it the loaded file.
  Result<void> save_vault_file(VaultFile file);
  void install_unlocked(VaultFile file, SecretKey key, VaultModel model,
                        std::optional<std::vector<std::byte>> known);

  FileSystem& files_;
  const Clock& clock_;
  RandomSource& random_;
  KdfCosts new_vault_costs_;

  std::optional<std::filesystem::path> data_dir_;
  WritePermit write_permit_;
  std::optional<VaultFile> loaded_;
  std::optional<std::vector<std::byte>> known_content_;
  std::optional<VaultModel> model_;
  std::optional<Reveal> reveal_;
  std::optional<ApiError> load_error_;
  // On the clock that counts sleep: a suspended machine is an idle one.
  std::optional<BootClock::time_point> last_activity_;
  std::optional<BootClock::duration> auto_lock_period_;
  std::uint64_t lock_count_ = 0;
  std::optional<SecretKey> master_key_;
};

template <class Change>
std::invoke_result_t<Change, VaultModel&> Vault::update(Change&& change) {
  if (auto ready = prepare_change(); !ready) return fail(ready.error());
  VaultModel next = *model_;
  auto outcome = std::forward<Change>(change)(next);
  if (!outcome) return outcome;
  if (auto committed = commit(std::move(next)); !committed) return fail(committed.error());
  return outcome;
}

}  // namespace quillet
