// Whether the library let go of a buffer it took over, and whether it wiped
// it first, seen with or without a leak checker: the test program is linked
// with --wrap=free, so every free in the library's code and the tests passes
// through here first.
#pragma once

#include <cstddef>

namespace quillet::testing {

// Counts the frees of one buffer while it lives; one watch at a time. Given
// a size, it also looks at that many bytes of the buffer at each free.
class FreeWatch {
public:
  explicit FreeWatch(const void* buffer, std::size_t size = 0);
  ~FreeWatch();
  FreeWatch(const FreeWatch&) = delete;
  FreeWatch& operator=(const FreeWatch&) = delete;

  // How often the buffer was freed since the watch began.
  int frees() const;
  // Whether every byte looked at was zero at every free so far.
  bool freed_wiped() const;
};

}  // namespace quillet::testing
