// The growable byte buffer behind WireSerializer. It is one malloc'd block so
// that a finished reply can be handed to the UI runtime as it is, without a
// copy: whoever takes the bytes frees them with std::free.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>

namespace quillet {

struct FreeWithStdFree {
  void operator()(std::byte* p) const { std::free(p); }
};

// Bytes given up by a WireBuffer: exactly `size` bytes at `data` (null when
// empty), to be freed with std::free.
struct WireBytes {
  std::unique_ptr<std::byte, FreeWithStdFree> data;
  std::size_t size = 0;

  std::span<const std::byte> view() const { return {data.get(), size}; }
};

class WireBuffer {
public:
  WireBuffer() = default;
  WireBuffer(WireBuffer&& other) noexcept;
  WireBuffer& operator=(WireBuffer&& other) noexcept;
  WireBuffer(const WireBuffer&) = delete;
  WireBuffer& operator=(const WireBuffer&) = delete;
  ~WireBuffer();

  // Both throw std::bad_alloc when the block cannot grow.
  void append(std::span<const std::byte> bytes);
  // The next `size` bytes, added at the end for the caller to fill.
  std::byte* extend(std::size_t size);
  std::span<const std::byte> bytes() const { return {data_, size_}; }
  std::size_t size() const { return size_; }
  // Cuts the block to the written length and gives it up; the buffer is
  // empty afterwards.
  WireBytes release();

private:
  std::byte* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quillet
