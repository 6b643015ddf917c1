// Randomness comes in through this interface so tests can fix or exhaust it.
#pragma once

#include <array>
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

// Draws of a few bytes each, as minting tokens makes by the ten thousand,
// served from a block that `source` fills at once: the system source goes to
// the kernel at every call. Only for bytes that are no secret (token tags):
// what is not drawn yet stays in memory until it is, or the pool goes.
class PooledRandom final : public RandomSource {
public:
  explicit PooledRandom(RandomSource& source) : source_(source) {}
  PooledRandom(const PooledRandom&) = delete;
  PooledRandom& operator=(const PooledRandom&) = delete;
  void fill(std::span<std::byte> out) override;

private:
  RandomSource& source_;
  std::array<std::byte, 512> pool_{};
  std::size_t drawn_ = pool_.size();
};

}  // namespace quillet
