// The kind byte of stored files (vault contents and session records) and the
// one sentence both give for a code this build does not know.
#pragma once

#include "api/api_error.h"
#include "api/kinds.h"

#include <cstdint>

namespace quillet {

// Refuses an unknown code with payloadRefused naming it.
Result<Kind> stored_kind(std::uint8_t code);

}  // namespace quillet
