#include "vault/vault.h"

#include "platform/checked_math.h"
#include "vault/atomic_write.h"
#include "vault/data_dir.h"
#include "vault/session_file.h"
#include "vault/vault_model_codec.h"

namespace quillet {
namespace {

constexpr std::string_view kTemporaryExtension = "qv.new";

// In the clock's own unit, so that comparing it with an idle time converts
// nothing; a stored period beyond the clock's range stands at its largest.
std::optional<BootClock::duration> auto_lock_period(std::uint32_t minutes) {
  using Duration = BootClock::duration;
  if (minutes == 0) return std::nullopt;
  const std::chrono::minutes period(minutes);
  constexpr auto kLongest = std::chrono::duration_cast<std::chrono::minutes>(Duration::max());
  if (period >= kLongest) return Duration::max();
  return std::chrono::duration_cast<Duration>(period);
}

VaultCounts counts_of(const VaultModel& model) {
  VaultCounts counts;
  counts.identities = saturated_count(model.identities.size());
  for (const auto& identity : model.identities)
    counts.values = saturating_add(counts.values, saturated_count(identity.values.size()));
  return counts;
}

}  // namespace

std::filesystem::path vault_temporary_path(const std::filesystem::path& data_dir) {
  return temporary_path(data_dir / kVaultFileName, kTemporaryExtension);
}

std::optional<std::filesystem::path> Vault::vault_path() const {
  if (!data_dir_) return std::nullopt;
  return *data_dir_ / kVaultFileName;
}

Result<std::optional<std::vector<std::byte>>> Vault::read_vault_bytes() {
  return open_no_follow(files_, *vault_path(), kVaultFileName);
}

Vault::ReadOutcome Vault::read_vault_file() {
  ReadOutcome out;
  auto bytes = read_vault_bytes();
  if (!bytes) {
    out.read_error = bytes.error();
    return out;
  }
  out.content = std::move(*bytes);
  if (out.content) out.file = parse_vault_file(*out.content);
  return out;
}

// Reading vault.qv: a failed read forgets the known content and
// records the failure; a missing file forgets the known content; a read file
// becomes the known content and, when it parses, the loaded file.
void Vault::install_read(ReadOutcome read) {
  known_content_ = std::move(read.content);
  if (read.read_error) {
    load_error_ = std::move(read.read_error);
    return;
  }
  if (!known_content_) return;
  if (read.file) {
    loaded_ = std::move(*read.file);
    load_error_.reset();
  } else {
    load_error_ = std::move(read.file.error());
  }
}

void Vault::load_vault_file() {
  if (loaded_ || !data_dir_) return;
  install_read(read_vault_file());
}

VaultState Vault::vault_state_of() {
  check_activity(true);
  load_vault_file();
  if (model_) return VaultState::Unlocked;
  if (loaded_) return VaultState::Locked;
  // An unreadable vault.qv is a locked vault whose unlock reports why; an
  // empty one is no vault at all.
  if (load_error_ && (!known_content_ || !known_content_->empty())) return VaultState::Locked;
  return VaultState::Absent;
}

Result<void> Vault::check_vault_unchanged() {
  if (!data_dir_) return {};
  auto bytes = read_vault_bytes();
  if (!bytes) return fail(bytes.error());
  if (!*bytes && !known_content_) return {};
  if (*bytes && known_content_ && **bytes == *known_content_) return {};
  return fail(api_error::VaultChangedElsewhere{});
}

Result<void> Vault::save_vault_file(VaultFile file) {
  if (auto path = vault_path()) {
    std::vector<std::byte> bytes = encode_vault_file(file);
    if (auto written =
            write_atomic(files_, write_permit_, *path, kTemporaryExtension, bytes, kVaultFileName);
        !written)
      return written;
    known_content_ = std::move(bytes);
  }
  loaded_ = std::move(file);
  return {};
}

void Vault::lock_vault() {
  loaded_.reset();
  load_error_.reset();
  if (model_) lock_count_ = saturating_add<std::uint64_t>(lock_count_, 1);
  master_key_.reset();  // SecretKey wipes itself
  model_.reset();
  last_activity_.reset();
}

bool Vault::check_activity(bool stamp) {
  const auto now = clock_.boot_now();
  if (model_ && last_activity_ && auto_lock_period_ && now - *last_activity_ > *auto_lock_period_)
    lock_vault();
  if (model_ && stamp) last_activity_ = now;
  return model_.has_value();
}

void Vault::set_auto_lock_minutes(std::uint32_t minutes) {
  auto_lock_period_ = auto_lock_period(minutes);
  last_activity_ = clock_.boot_now();
}

Result<void> Vault::move_vault_to_data_dir(const std::filesystem::path& dir) {
  if (auto made = ensure_data_dir(files_, dir, kVaultFileName); !made) return made;
  data_dir_ = dir;
  lock_vault();
  load_vault_file();
  return {};
}

void Vault::install_unlocked(VaultFile file, SecretKey key, VaultModel model,
                             std::optional<std::vector<std::byte>> known) {
  loaded_ = std::move(file);
  load_error_.reset();
  known_content_ = std::move(known);
  master_key_ = std::move(key);
  auto_lock_period_ = auto_lock_period(model.settings.auto_lock_minutes);
  model_ = std::move(model);
  reveal_.reset();
  last_activity_ = clock_.boot_now();
}

Result<VaultCounts> Vault::create_vault(const SecretText& passphrase) {
  // Without a data directory the new vault could only live in memory and be
  // lost; the user must choose where it is kept first.
  if (!data_dir_)
    return fail(storage_refused(storage_reason(
        kVaultFileName, "no data directory is set, so the new vault could not be saved")));
  load_vault_file();
  if (loaded_) return fail(api_error::VaultAlreadyExists{});
  // Before the costly key derivation, whose result could not be saved.
  if (auto permitted = write_permit_.check(*vault_path(), kVaultFileName); !permitted)
    return fail(permitted.error());

  VaultModel model = empty_vault_model();
  // Beside conversations of an earlier vault, whose files stay as they are.
  auto past = number_past_session_files(files_, *data_dir_);
  if (!past) return fail(past.error());
  model.next_session_number = *past;
  auto made = new_vault_file(passphrase, {}, random_, new_vault_costs_);
  if (!made) return fail(made.error());
  {
    auto encoded = encode_vault_model(model, made->master_key, random_);
    if (!encoded) return fail(encoded.error());
    if (auto sealed = reseal_contents(made->file, made->master_key, *encoded, random_); !sealed)
      return fail(sealed.error());
  }

  auto existing = read_vault_bytes();
  if (!existing) return fail(existing.error());
  if (*existing && !(*existing)->empty()) return fail(api_error::VaultAlreadyExists{});
  std::vector<std::byte> bytes = encode_vault_file(made->file);
  if (auto written = write_atomic(files_, write_permit_, *vault_path(), kTemporaryExtension,
                                  bytes, kVaultFileName);
      !written)
    return fail(written.error());

  install_unlocked(std::move(made->file), std::move(made->master_key), std::move(model),
                   std::move(bytes));
  return VaultCounts{};
}

Result<VaultCounts> Vault::unlock_vault(const SecretText& passphrase) {
  // Every unlock reads vault.qv again. What it read is installed only
  // together with the key and contents it opened: a failed unlock must not
  // leave an unlocked vault comparing against a file it never decrypted.
  ReadOutcome read = data_dir_ ? read_vault_file() : ReadOutcome{};
  auto opened = [&]() -> Result<std::pair<SecretKey, VaultModel>> {
    if (read.read_error) return fail(*read.read_error);
    if (!read.content) return fail(api_error::VaultAbsent{});
    if (!read.file) return fail(read.file.error());
    auto key = unwrap_master_key(*read.file, passphrase);
    if (!key) return fail(key.error());
    auto plain = open_contents(*read.file, *key);
    if (!plain) return fail(plain.error());
    auto model = decode_vault_model(*plain, *key, credentials_sealed(*read.file));
    if (!model) return fail(model.error());
    return std::pair{std::move(*key), std::move(*model)};
  }();

  if (!opened) {
    if (!model_) {
      loaded_.reset();
      load_error_.reset();
      install_read(std::move(read));
    }
    return fail(opened.error());
  }
  const VaultCounts counts = counts_of(opened->second);
  install_unlocked(std::move(*read.file), std::move(opened->first), std::move(opened->second),
                   std::move(read.content));
  return counts;
}

Result<void> Vault::change_passphrase(const SecretText& old_passphrase,
                                      const SecretText& new_passphrase) {
  load_vault_file();
  if (load_error_) return fail(*load_error_);
  if (auto same = check_vault_unchanged(); !same) return same;
  if (!loaded_) return fail(api_error::VaultAbsent{});
  VaultFile next = *loaded_;
  if (auto changed = change_vault_passphrase(next, old_passphrase, new_passphrase, random_);
      !changed)
    return changed;
  return save_vault_file(std::move(next));
}

Result<void> Vault::prepare_change() {
  if (!check_activity(true) || !master_key_) return fail(api_error::VaultLocked{});
  return check_vault_unchanged();
}

Result<void> Vault::commit(VaultModel next) {
  auto encoded = encode_vault_model(next, *master_key_, random_);
  if (!encoded) return fail(encoded.error());
  if (!loaded_) return fail(api_error::VaultLocked{});
  VaultFile file = *loaded_;
  if (auto sealed = reseal_contents(file, *master_key_, *encoded, random_); !sealed) return sealed;
  free_secret_bytes(*encoded);
  if (auto saved = save_vault_file(std::move(file)); !saved) return saved;
  model_ = std::move(next);
  return {};
}

}  // namespace quillet
