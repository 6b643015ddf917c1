/*
 * Turns a provider id into its preset and a usable credential entry, stopping at the first piece
 * that is missing.
 */
#include "ops/provider/resolve_provider.h"

#include "ops/provider/provider_entries.h"
#include "providers/catalogue.h"

namespace quillet {

ApiError not_connected(std::string_view id) {
  return network_refused(network_refusal::NotConnected{},
                         std::string(id) + " has no credential in this run");
}

Result<ResolvedProvider> resolve_provider(std::string_view id, StoreSlot& slot) {
  auto entry = entry_of_preset(slot, id);
  if (!entry) {
    // The state only picks the kind of refusal: an entry that was found goes on to the checks
    // below without the vault's state being asked.
    if (vault_state(slot) == VaultState::Locked)
      return fail(network_refused(network_refusal::VaultLocked{},
                                  std::string(id) + " has no credential in this run, and the vault is locked"));
    return fail(not_connected(id));
  }
  auto preset = find_preset(id);
  if (!preset) return fail(std::move(preset.error()));
  if (!provider_usable(**preset, *entry)) return fail(not_connected(id));
  return ResolvedProvider{*preset, std::move(*entry)};
}

}  // namespace quillet
