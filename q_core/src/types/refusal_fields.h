// The numbers a refusal carries, named as the report prints them.
#pragma once

#include "types/api_error.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet {

struct RefusalField {
  std::string_view name;
  std::uint32_t value = 0;
};

// In declaration order; empty for a refusal without fields.
std::vector<RefusalField> refusal_fields(const Refusal& refusal);

}  // namespace quillet
