#include "wire_output.h"

#include <limits>

namespace quillet {

std::byte* WireCounter::extend(std::size_t size) {
  // Saturates rather than wrapping, so a huge count stays huge.
  if (__builtin_add_overflow(size_, size, &size_)) size_ = std::numeric_limits<std::size_t>::max();
  return nullptr;
}

std::byte* WireFixedOutput::extend(std::size_t size) {
  if (overflowed_ || size > buffer_.size() - written_) {
    overflowed_ = true;
    return nullptr;
  }
  std::byte* at = buffer_.data() + written_;
  written_ += size;
  return at;
}

}  // namespace quillet
