// Whether the library let go of a buffer it took over, seen with or without a
// leak checker: the test program is linked with --wrap=free, so every free in
// the library's code and the tests passes through here first.
#pragma once

namespace quillet::testing {

// Counts the frees of one buffer while it lives; one watch at a time.
class FreeWatch {
public:
  explicit FreeWatch(const void* buffer);
  ~FreeWatch();
  FreeWatch(const FreeWatch&) = delete;
  FreeWatch& operator=(const FreeWatch&) = delete;

  // How often the buffer was freed since the watch began.
  int frees() const;
};

}  // namespace quillet::testing
