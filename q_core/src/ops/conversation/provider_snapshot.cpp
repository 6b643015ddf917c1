/*
 * Reads the store's revision and pairs it with an empty second part.
 */
#include "ops/conversation/provider_snapshot.h"

namespace quillet {

ProviderSnapshot provider_snapshot(StoreSlot& slot) { return ProviderSnapshot{store_revision(slot), {}}; }

}  // namespace quillet
