// Finding the provider a request goes to: the entry is looked up before the
// preset, so an id that has no entry is "not connected" whether or not it
// names a preset.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "providers/provider.h"
#include "vault/vault_model.h"

#include <string>
#include <string_view>

namespace quillet {

struct ResolvedProvider {
  const Provider* preset = nullptr;
  ProviderEntry entry;  // a copy: the request runs outside the locks with it
};

// networkRefused: vaultLocked when no entry is kept and the vault is locked,
// notConnected when none is kept otherwise or the entry is not usable;
// providerUnavailable for an entry under an id that names no preset.
Result<ResolvedProvider> resolve_provider(std::string_view id, StoreSlot& slot = process_store());

// "<id> has no credential in this run": the refusal of a preset that cannot
// be used now.
ApiError not_connected(std::string_view id);

}  // namespace quillet
