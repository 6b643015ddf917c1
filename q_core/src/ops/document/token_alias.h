// Giving a token of an open document another spelling: the spelling joins
// the token's entry and is protected under the token wherever it stands in
// the document as a whole word. The request is not searched.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// The number of places protected (0 is a success); unknownToken when the
// document has no such token. Inside one locked step.
Result<std::uint32_t> add_alias_locked(StoreSlot& slot, std::uint32_t session, std::string_view token,
                                       std::string spelling);

// Keeps the document after a success and after unknownToken alike; the store
// revision does not move.
Result<std::uint32_t> add_alias(StoreSlot& slot, std::uint32_t session, std::string_view token,
                                std::string spelling);

}  // namespace quillet
