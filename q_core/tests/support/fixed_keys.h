// Keys of one repeated byte, for tests that must meet the same namespace and
// the same tokens in every run: a fresh random key now and then makes a
// namespace or a tag that sorts where the test did not mean it to.
#pragma once

#include "crypto/keys.h"
#include "tokens/token_naming.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillet::testing {

inline SecretKey fixed_key(std::uint8_t fill) {
  return *SecretKey::from_bytes(std::vector<std::byte>(kKeySize, std::byte{fill}));
}

// The naming a conversation with that key gives its tokens.
inline TokenNaming fixed_naming(std::uint8_t fill) { return token_naming_from_key(fixed_key(fill)); }

}  // namespace quillet::testing
