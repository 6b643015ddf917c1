/*
 * Finds and keeps provider entries across two places, the vault and the store's run_providers map,
 * with the vault asked first. It also decides whether an entry may be used as it stands.
 */
#include "ops/provider/provider_entries.h"

#include "ops/provider/provider_credentials.h"
#include "providers/provider_url.h"

#include <string>

namespace quillet {

std::optional<ProviderEntry> vault_provider_entry(StoreSlot& slot, std::string_view id) {
  return slot.run([&](Store& s) -> std::optional<ProviderEntry> {
    auto found = provider_credentials_in_vault(s.vault, id);
    // The error is dropped here, so callers cannot tell a locked vault from one without the entry;
    // both lead them on to this run's entry.
    if (!found) return std::nullopt;
    return std::move(*found);
  });
}

std::optional<ProviderEntry> run_provider_entry(StoreSlot& slot, std::string_view id) {
  return slot.run([&](Store& s) -> std::optional<ProviderEntry> {
    if (auto it = s.run_providers.find(std::string(id)); it != s.run_providers.end()) return it->second;
    return std::nullopt;
  });
}

PresetEntries preset_entries(StoreSlot& slot, std::string_view id) {
  PresetEntries entries;
  entries.vault = vault_provider_entry(slot, id);
  entries.run = run_provider_entry(slot, id);
  return entries;
}

std::optional<ProviderEntry> entry_of_preset(StoreSlot& slot, std::string_view id) {
  if (auto entry = vault_provider_entry(slot, id)) return entry;
  return run_provider_entry(slot, id);
}

bool keep_provider_entry(StoreSlot& slot, std::string_view id, const ProviderEntry& entry) {
  // The vault's answer is needed first, since it decides whether this run's copy is erased or
  // replaced.
  const bool in_vault = slot.run([&](Store& s) {
    return set_provider_credential_in_vault(s.vault, id, entry).has_value();
  });
  slot.run([&](Store& s) {
    if (in_vault) s.run_providers.erase(std::string(id));
    else s.run_providers.insert_or_assign(std::string(id), entry);
  });
  return in_vault;
}

bool provider_usable(const Provider& preset, const ProviderEntry& entry) {
  // The origin is derived afresh from the address and compared with the stored one, which is how
  // an entry that moved_entry left with its old origin is found unusable. An address that does not
  // parse counts as unusable too.
  auto origin = parse_provider_url(entry.address);
  if (!origin || *origin != entry.origin) return false;
  return !entry.credential.empty() || !preset.needs_credential(entry.address);
}

}  // namespace quillet
