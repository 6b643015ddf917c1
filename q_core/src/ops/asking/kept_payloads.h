// The name of one kept payload of one open document at one revision of it:
// the payload's number, the document's number and the document's revision
// when the payload was built.
#pragma once

#include <cstdint>

namespace quillet {

struct PayloadHandle {
  std::uint32_t payload = 0;
  std::uint32_t session = 0;
  std::uint32_t revision = 0;
  bool operator==(const PayloadHandle&) const = default;
};

}  // namespace quillet
