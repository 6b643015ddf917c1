// A half-open range of a text as the UI counts it: UTF-16 code units.
#pragma once

#include <cstdint>

namespace quillet {

struct Span {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool operator==(const Span&) const = default;
};

}  // namespace quillet
