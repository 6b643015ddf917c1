// Measures the largest single allocation made while a probe is alive, so a
// test can show that a decoder sizes nothing from a count it has not checked.
#pragma once

#include <cstddef>

namespace quillet::testing {

class LargestAllocation {
public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;
  std::size_t bytes() const;
};

}  // namespace quillet::testing
