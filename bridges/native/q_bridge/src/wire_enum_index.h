// An enum crosses as its index in declaration order; the core's enums are
// declared in wire order, so the index is the enum's own value.
#pragma once

#include "wire_deserializer.h"
#include "wire_serializer.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace quillet {

template <class Enum>
  requires std::is_enum_v<Enum>
void put_enum_index(WireSerializer& out, Enum value) {
  out.put_enum(static_cast<std::int32_t>(value));
}

// The value of an enum of `count` values read as its index; the reader has
// recorded the failure and the first value stands in when the index is out
// of range.
template <class Enum>
  requires std::is_enum_v<Enum>
Enum read_enum_index(WireDeserializer& in, std::string_view name, std::int32_t count) {
  return static_cast<Enum>(in.read_enum(name, count));
}

}  // namespace quillet
