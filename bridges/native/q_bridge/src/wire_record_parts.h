// The few field shapes that most bridged records share, written once.
#pragma once

#include "wire_serializer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

// The vector is passed on as it is: nothing here sorts it or drops empty or repeated strings.
inline void put_strings(WireSerializer& out, const std::vector<std::string>& items) {
  out.put_list(items, [&out](const std::string& item) { out.put_string(item); });
}

// Absent and empty stay distinct, since an empty string is still a value for put_optional.
inline void put_optional_string(WireSerializer& out, const std::optional<std::string>& value) {
  out.put_optional(value, [&out](const std::string& text) { out.put_string(text); });
}

// Zero counts as a number here, not as a sign for none.
inline void put_optional_u32(WireSerializer& out, const std::optional<std::uint32_t>& value) {
  out.put_optional(value, [&out](std::uint32_t number) { out.put_u32(number); });
}

}  // namespace quillet
