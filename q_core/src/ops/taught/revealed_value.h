// A value shown in clear for a while: a document's token or a vault value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

struct RevealedValue {
  std::string token;  // the token, or for a vault value a label naming it
  std::string value;
  std::vector<std::string> spellings;  // the value's other spellings
  std::uint32_t remaining_ms = 0;
  bool operator==(const RevealedValue&) const = default;
};

}  // namespace quillet
