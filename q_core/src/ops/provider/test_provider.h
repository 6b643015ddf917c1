// Timing one small request to a connected provider, so the user sees that
// the credential, address and model work. Nothing is recorded either way.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"

#include <cstdint>
#include <string_view>

namespace quillet {

// Sends "ping" outside the locks and answers the milliseconds the whole
// exchange took, on the store's monotonic clock, saturating at the u32
// limit. The refusals of resolve_provider, then whatever the send failed with.
Result<std::uint32_t> test_provider(std::string_view id, StoreSlot& slot = process_store());

}  // namespace quillet
