/*
 * Gathers each snapshot in several locked steps rather than one, so its parts can come from
 * different moments. Both functions go through fill_vault_parts for what the vault holds and then
 * add what only their own screen shows. The helpers that take a Vault run inside a step that
 * already holds the store lock, so they must not start one of their own.
 */
#include "ops/snapshots/app_snapshots.h"

#include "platform/checked_math.h"
#include "ops/vault_access.h"

namespace quillet {
namespace {

// The state, then for an unlocked vault the counts and profiles; answers the
// taught-value rows, empty unless unlocked.
template <class Snapshot>
Result<std::vector<TaughtValueRow>> fill_vault_parts(Snapshot& snapshot, StoreSlot& slot) {
  snapshot.vault_state = vault_state(slot);
  // The state and the counts come from separate steps: a vault locked in between makes the counts
  // fail, and the whole snapshot with them, instead of showing zeros.
  if (snapshot.vault_state != VaultState::Unlocked) return std::vector<TaughtValueRow>{};
  auto counts = slot.run([](Store& s) { return vault_counts_in_vault(s.vault); });
  if (!counts) return fail(std::move(counts.error()));
  auto rows = profiles(slot);
  if (!rows) return fail(std::move(rows.error()));
  snapshot.identities = counts->identities;
  snapshot.values = counts->values;
  snapshot.profiles = std::move(*rows);
  return std::move(counts->rows);
}

}  // namespace

Result<HomeSnapshot> home_snapshot(StoreSlot& slot) {
  HomeSnapshot snapshot;
  snapshot.revision = store_revision(slot);
  snapshot.providers = provider_facts(slot);
  if (auto filled = fill_vault_parts(snapshot, slot); !filled) return fail(std::move(filled.error()));
  snapshot.packs = packs();
  snapshot.settings = settings(slot);
  snapshot.kinds = kinds();
  return snapshot;
}

Result<VaultSnapshot> vault_snapshot(StoreSlot& slot) {
  VaultSnapshot snapshot;
  snapshot.revision = store_revision(slot);
  auto rows = fill_vault_parts(snapshot, slot);
  if (!rows) return fail(std::move(rows.error()));
  snapshot.taught_values = std::move(*rows);
  // Another step of its own: a vault locked since the rows were read gives 0 here and no failure.
  snapshot.protected_words = slot.run([](Store& s) { return protected_words_in_vault(s.vault); });
  snapshot.has_values = snapshot.values != 0;
  return snapshot;
}

Result<TaughtValueCounts> vault_counts_in_vault(Vault& vault) {
  auto read = vault_read(vault);
  if (!read) return fail(std::move(read.error()));
  const VaultModel& m = **read;
  TaughtValueCounts counts;
  counts.identities = saturated_count(m.identities.size());
  // An identity without values still counts as an identity but adds no row: identities holding 2,
  // 0 and 3 values give identities 3, values 5 and 5 rows.
  for (const auto& identity : m.identities)
    for (const auto& value : identity.values)
      counts.rows.push_back(taught_value_row(m, identity, value));
  counts.values = saturated_count(counts.rows.size());
  return counts;
}

std::uint32_t protected_words_in_vault(Vault& vault) {
  if (!vault.model()) return 0;
  auto read = vault_read(vault);
  return read ? saturated_count((*read)->exemptions.size()) : 0;
}

}  // namespace quillet
