// The app-wide pictures the UI reloads after every change: the start
// screen's (vault state and counts, profiles, packs, providers, settings,
// kinds) and the vault screen's head (state, counts, profiles, a row per
// taught value, how many protected words the vault remembers). Neither changes what it shows
// nor raises the store revision; both count as vault activity.
//
// Each reads the store revision first, in a step of its own: parts read after
// it may be newer than it, never older, so a UI that compares revisions reads
// again rather than keep a stale part.
#pragma once

#include "types/api_error.h"
#include "scanner/registry.h"
#include "ops/provider/provider_listing.h"
#include "ops/snapshots/kind_rows.h"
#include "ops/taught/profiles.h"
#include "ops/taught/settings.h"
#include "ops/store.h"
#include "ops/taught/taught_rows.h"
#include "vault/vault.h"

#include <cstdint>
#include <vector>

namespace quillet {

struct HomeSnapshot {
  std::uint32_t revision = 0;
  VaultState vault_state = VaultState::Absent;
  std::uint32_t identities = 0;
  std::uint32_t values = 0;
  std::vector<ProfileRow> profiles;
  std::vector<PackRow> packs;
  std::vector<ProviderFact> providers;
  Settings settings;
  std::vector<KindRow> kinds;
  bool operator==(const HomeSnapshot&) const = default;
};

struct VaultSnapshot {
  std::uint32_t revision = 0;
  VaultState vault_state = VaultState::Absent;
  std::uint32_t identities = 0;
  std::uint32_t values = 0;
  std::vector<ProfileRow> profiles;
  std::vector<TaughtValueRow> taught_values;
  bool has_values = false;
  std::uint32_t protected_words = 0;
  bool operator==(const VaultSnapshot&) const = default;
};

// Identities, values and one row per value, in vault order.
struct TaughtValueCounts {
  std::uint32_t identities = 0;
  std::uint32_t values = 0;
  std::vector<TaughtValueRow> rows;
};

// A locked or absent vault is no failure: it shows as zeros and empty lists.
Result<HomeSnapshot> home_snapshot(StoreSlot& slot = process_store());
Result<VaultSnapshot> vault_snapshot(StoreSlot& slot = process_store());

// Inside a locked step. vaultLocked unless unlocked.
Result<TaughtValueCounts> vault_counts_in_vault(Vault& vault);
// Inside a locked step: the remembered protected words, 0 unless unlocked.
std::uint32_t protected_words_in_vault(Vault& vault);

}  // namespace quillet
