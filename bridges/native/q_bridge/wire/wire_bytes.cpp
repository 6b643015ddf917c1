/*
 * Collects bytes in one malloc'd block that at least doubles when full, then gives it up. Growth
 * may move the block, so a pointer from extend() holds only until the next append or extend.
 */
#include "wire_bytes.h"

#include <cstring>
#include <new>
#include <utility>

namespace quillet {

WireBuffer::WireBuffer(WireBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

WireBuffer& WireBuffer::operator=(WireBuffer&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

WireBuffer::~WireBuffer() { std::free(data_); }

void WireBuffer::append(std::span<const std::byte> bytes) {
  if (bytes.empty()) return;
  std::memcpy(extend(bytes.size()), bytes.data(), bytes.size());
}

std::byte* WireBuffer::extend(std::size_t size) {
  // Subtracting avoids the overflow that size_ + size could cause.
  if (size > capacity_ - size_) {
    std::size_t wanted = capacity_ < 64 ? 64 : capacity_;
    // With 60 bytes in a block of 64, adding 100 goes through 128 (68 free) to 256.
    while (wanted - size_ < size) {
      if (wanted > static_cast<std::size_t>(-1) / 2) throw std::bad_alloc();
      wanted *= 2;
    }
    void* grown = std::realloc(data_, wanted);
    // A failed realloc leaves the old block intact and still owned by data_.
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<std::byte*>(grown);
    capacity_ = wanted;
  }
  std::byte* at = data_ + size_;
  size_ += size;
  return at;
}

WireBytes WireBuffer::release() {
  WireBytes out;
  // Handled apart, since realloc to size 0 has no portable result.
  if (size_ == 0) {
    std::free(std::exchange(data_, nullptr));
    capacity_ = 0;
    return out;
  }
  // Shrinking in place cannot fail in practice; if it does, the larger block
  // is still a valid home for the bytes.
  if (void* cut = std::realloc(data_, size_)) data_ = static_cast<std::byte*>(cut);
  out.data.reset(std::exchange(data_, nullptr));
  out.size = std::exchange(size_, 0);
  capacity_ = 0;
  return out;
}

}  // namespace quillet
