/*
 * Splits one settings record between the settings file and the vault on saving, and joins the two
 * again on reading. A save clamps first, then runs three steps in order: the file, the vault, and
 * the store's copy for this run. Each step enters the slot on its own. Reading prefers the vault
 * and falls back to the run copy when the vault cannot be read, which the joined record reports as
 * this_run_only.
 */
#include "ops/taught/settings.h"

#include "text/replacement_characters.h"
#include "ops/vault_access.h"

#include <algorithm>

namespace quillet {
namespace {

// A reveal time of 0 becomes 3 and one of 500 becomes 300. The auto-lock time has an upper bound
// only, so 0 passes through unchanged.
Settings clamped(Settings s) {
  s.reveal_seconds = std::clamp<std::uint32_t>(s.reveal_seconds, 3, 300);
  s.auto_lock_minutes = std::min<std::uint32_t>(s.auto_lock_minutes, 1440);
  s.original_pane_percent = std::clamp<std::uint32_t>(s.original_pane_percent, 20, 80);
  return s;
}

FileSettings file_part(const Settings& s) {
  return {.ui_language = s.language,
          .default_privacy_pack = s.pack_id,
          .original_pane_percent = s.original_pane_percent,
          .first_run_completed = s.first_run_completed,
          .columns_in_step = s.columns_in_step,
          .safe_column_open = s.safe_column_open,
          .review_panel_wide = s.review_panel_wide};
}

// The pack, the language and the first-run flag go into this part as well as into the file part.
VaultSettings vault_part(const Settings& s) {
  return {.pack_id = s.pack_id,
          .language = s.language,
          .reveal_seconds = s.reveal_seconds,
          .auto_lock_minutes = s.auto_lock_minutes,
          .scan_on_import = s.scan_on_import,
          .first_run_completed = s.first_run_completed};
}

// For fields that both halves hold, the file's value is taken and the vault's copy is ignored.
Settings joined(const FileSettings& file, const VaultSettings& kept, bool this_run_only,
                std::optional<std::string> location) {
  return {.original_pane_percent = file.original_pane_percent,
          .columns_in_step = file.columns_in_step,
          .safe_column_open = file.safe_column_open,
          .review_panel_wide = file.review_panel_wide,
          .scan_on_import = kept.scan_on_import,
          .reveal_seconds = kept.reveal_seconds,
          .auto_lock_minutes = kept.auto_lock_minutes,
          .pack_id = file.default_privacy_pack,
          .language = file.ui_language,
          .first_run_completed = file.first_run_completed,
          .this_run_only = this_run_only,
          .vault_location = std::move(location)};
}

}  // namespace

Settings settings(StoreSlot& slot) {
  // Both halves are read in one run of the slot, and any vault error only selects the fallback.
  return slot.run([](Store& s) {
    auto in_vault = vault_settings_in_vault(s.vault);
    return joined(s.file_settings.settings, in_vault.value_or(s.run_vault_settings),
                  !in_vault.has_value(), vault_location(s));
  });
}

Result<Settings> save_settings(const Settings& wanted, StoreSlot& slot) {
  const Settings s = clamped(wanted);
  const VaultSettings vault_settings = vault_part(s);
  // The file comes first because its refusal ends the save before the vault or the run copy has
  // been touched.
  auto file = write_settings_locked(file_part(s), slot);
  if (!file) return fail(std::move(file.error()));
  const bool saved = save_vault_settings_locked(vault_settings, slot);
  // Runs whether or not the vault took the settings, so the fallback that settings() uses holds
  // the same values once the vault can no longer be read.
  keep_vault_settings_for_run(vault_settings, slot);
  // Built from the clamped values and from what the file step returned, so a caller that asked for
  // 500 reveal seconds sees 300.
  return joined(*file, vault_settings, !saved, vault_location_locked(slot));
}

Result<FileSettings> write_settings_locked(const FileSettings& file, StoreSlot& slot) {
  return slot.run([&](Store& s) {
    return write_settings_file(s.vault.files(), s.vault.write_permit(), s.file_settings, file);
  });
}

bool save_vault_settings_locked(const VaultSettings& vault_settings, StoreSlot& slot) {
  return slot.run(
      [&](Store& s) { return save_vault_settings_in_vault(s.vault, vault_settings).has_value(); });
}

Result<void> save_vault_settings_in_vault(Vault& vault, const VaultSettings& vault_settings) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    m.settings = vault_settings;
    return {};
  });
}

void keep_vault_settings_for_run(const VaultSettings& vault_settings, StoreSlot& slot) {
  slot.run([&](Store& s) {
    s.run_vault_settings = vault_settings;
    s.vault.set_auto_lock_minutes(vault_settings.auto_lock_minutes);
  });
}

std::optional<std::string> vault_location_locked(StoreSlot& slot) {
  return slot.run([](Store& s) { return vault_location(s); });
}

std::optional<std::string> vault_location(const Store& store) {
  const auto& dir = store.vault.data_dir();
  if (!dir) return std::nullopt;
  return with_replacement_characters(dir->native());
}

Result<VaultSettings> vault_settings_in_vault(Vault& vault) {
  auto model = vault_read(vault);
  if (!model) return fail(std::move(model.error()));
  return (*model)->settings;
}

}  // namespace quillet
