// Protecting a selected value at every whole-word place of the document,
// whatever the scope: the scope still decides what the vault learns.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "ops/document/protect_outcome.h"
#include "ops/store.h"

#include <cstdint>

namespace quillet {

// Raises the store revision after every outcome but standsOnAToken.
Result<ProtectOutcome> protect_all_matches(StoreSlot& slot, std::uint32_t session, Span selection, Scope scope,
                                           Kind kind);

}  // namespace quillet
