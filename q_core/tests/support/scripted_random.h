// Random sources for tests: one that repeats a fixed byte pattern, so sealed
// bytes and minted tokens can be compared with precomputed values, and so a
// test can make every draw collide.
#pragma once

#include "platform/random_source.h"

#include <cstddef>
#include <span>
#include <vector>

namespace quillet::testing {

class ScriptedRandom final : public RandomSource {
public:
  explicit ScriptedRandom(std::vector<std::byte> pattern) : pattern_(std::move(pattern)) {}

  void fill(std::span<std::byte> out) override {
    for (auto& b : out) {
      b = pattern_[next_ % pattern_.size()];
      ++next_;
    }
    ++draws_;
  }

  std::size_t draws() const { return draws_; }

private:
  std::vector<std::byte> pattern_;
  std::size_t next_ = 0;
  std::size_t draws_ = 0;
};

}  // namespace quillet::testing
