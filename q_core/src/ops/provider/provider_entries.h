// Where a connected provider's entry lives: in the vault when it takes it,
// otherwise in the store for this run only. Each lookup and each store is a
// locked step of its own, so another operation may run between two of them;
// a provider request never holds the locks.
#pragma once

#include "ops/store.h"
#include "providers/provider.h"
#include "vault/vault_model.h"

#include <optional>
#include <string_view>

namespace quillet {

// Both places a preset's entry may be kept, as two lookups found them.
struct PresetEntries {
  std::optional<ProviderEntry> vault;  // none while the vault is locked or absent
  std::optional<ProviderEntry> run;
  // The vault's entry wins over the one kept for this run.
  const std::optional<ProviderEntry>& entry() const { return vault ? vault : run; }
};

// One locked step: the vault's entry of the id; a vault that is locked,
// absent or cannot be read holds none.
std::optional<ProviderEntry> vault_provider_entry(StoreSlot& slot, std::string_view id);
// One locked step: the entry kept for this run.
std::optional<ProviderEntry> run_provider_entry(StoreSlot& slot, std::string_view id);
// Two locked steps, the vault's first.
PresetEntries preset_entries(StoreSlot& slot, std::string_view id);
// The vault's entry, else this run's; the second lookup only when the first
// found none.
std::optional<ProviderEntry> entry_of_preset(StoreSlot& slot, std::string_view id);

// Stores the entry in the vault and drops this run's entry of the id, so a
// later lock cannot bring an older one back; when the vault does not take
// it, keeps it for this run instead. Each a locked step. True when the vault
// took it.
bool keep_provider_entry(StoreSlot& slot, std::string_view id, const ProviderEntry& entry);

// The entry's address still has the origin its credential was given for,
// and it has a credential or the address is a loopback literal.
bool provider_usable(const Provider& preset, const ProviderEntry& entry);

}  // namespace quillet
