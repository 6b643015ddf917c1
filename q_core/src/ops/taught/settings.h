// All the UI's settings as one record. The layout and first-run fields, the
// UI language and the default pack live in settings.qcfg; the reveal time,
// the auto-lock time and scan-on-import live in the vault and, for this run,
// in the store's copy that holds while no vault is unlocked.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "vault/settings_file.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

struct Settings {
  std::uint32_t original_pane_percent = 50;
  bool columns_in_step = true;
  bool safe_column_open = true;
  bool review_panel_wide = false;
  bool scan_on_import = true;
  std::uint32_t reveal_seconds = 20;
  std::uint32_t auto_lock_minutes = 15;
  std::string pack_id = "de";
  std::string language = "en";
  bool first_run_completed = false;
  // The vault-kept fields are this run's only; ignored on input.
  bool this_run_only = false;
  // The data directory; ignored on input.
  std::optional<std::string> vault_location;
  bool operator==(const Settings&) const = default;
};

// Never fails: while the vault cannot be read, this run's vault-kept values.
Settings settings(StoreSlot& slot = process_store());

// Clamps the three numbers, writes the file fields (a refusal there changes
// nothing), then the vault fields when the vault takes them; this run's copy
// and the auto-lock period change in any case.
Result<Settings> save_settings(const Settings& wanted, StoreSlot& slot = process_store());

// ---- Locked steps and their parts ----

Result<FileSettings> write_settings_locked(const FileSettings& file, StoreSlot& slot);
// Whether the vault took the settings; why not is dropped.
bool save_vault_settings_locked(const VaultSettings& vault_settings, StoreSlot& slot);
Result<void> save_vault_settings_in_vault(Vault& vault, const VaultSettings& vault_settings);
// This run's copy, the auto-lock period and a fresh activity time.
void keep_vault_settings_for_run(const VaultSettings& vault_settings, StoreSlot& slot);
std::optional<std::string> vault_location_locked(StoreSlot& slot);
// The data directory as text, bytes that are no UTF-8 replaced.
std::optional<std::string> vault_location(const Store& store);
Result<VaultSettings> vault_settings_in_vault(Vault& vault);

}  // namespace quillet
