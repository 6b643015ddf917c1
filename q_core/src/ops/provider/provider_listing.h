// What the screens read about the six presets as configured: a row per
// preset, a fact per preset for the home screen and the provider snapshot,
// and a descriptor per model. None fails: a vault that cannot be read counts
// as holding no entry. Every lookup is a locked step of its own.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "providers/provider_rows.h"

#include <string_view>
#include <vector>

namespace quillet {

// One per preset, in catalogue order.
std::vector<ProviderRow> providers(StoreSlot& slot = process_store());
std::vector<ProviderFact> provider_facts(StoreSlot& slot = process_store());
// For each preset in catalogue order, one per row of its model table.
std::vector<ModelDescriptor> models(StoreSlot& slot = process_store());
// The store revision first, then the facts.
ProviderSnapshot provider_snapshot(StoreSlot& slot = process_store());

// The preset's row from a fresh list; providerUnavailable for an id no row has.
Result<ProviderRow> provider_row(std::string_view id, StoreSlot& slot = process_store());

}  // namespace quillet
