// Randomness comes in through this interface so tests can fix or exhaust it.
#pragma once

#include <cstddef>
#include <span>

namespace quillet {

class RandomSource {
public:
  virtual ~RandomSource() = default;
  virtual void fill(std::span<std::byte> out) = 0;
};

// The system random source (libsodium's randombytes_buf). Thread-safe.
RandomSource& system_random();

}  // namespace quillet
