// Stand-in for the snapshot of the AI providers: it carries the store's
// revision and, until the provider catalogue is built, no providers.
#pragma once

#include "ops/store.h"
#include "providers/provider_rows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

ProviderSnapshot provider_snapshot(StoreSlot& slot);

}  // namespace quillet
