// Buffers for secrets: keys, passphrases, decrypted contents, encoded models.
//
// Every allocation is wiped whole with sodium_memzero before it is freed, also
// the old allocation when the buffer grows, so a secret never lingers in freed
// memory. The buffers have no small-string storage, so nothing escapes wiping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <vector>

namespace quillet {

void wipe_memory(void* data, std::size_t size);

template <class T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() noexcept = default;
  template <class U> WipingAllocator(const WipingAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept {
    wipe_memory(p, n * sizeof(T));
    ::operator delete(p);
  }
  template <class U> bool operator==(const WipingAllocator<U>&) const noexcept { return true; }
};

// A byte string that wipes itself.
using SecretBytes = std::vector<std::byte, WipingAllocator<std::byte>>;

// UTF-8 text that wipes itself (passphrases, decrypted credentials).
class SecretText {
public:
  SecretText() = default;
  explicit SecretText(std::string_view text) : bytes_(text.begin(), text.end()) {}
  std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  std::span<const std::byte> bytes() const { return std::as_bytes(std::span(bytes_)); }
  bool operator==(const SecretText& o) const { return view() == o.view(); }

private:
  std::vector<char, WipingAllocator<char>> bytes_;
};

inline SecretBytes secret_from(std::span<const std::byte> bytes) {
  return SecretBytes(bytes.begin(), bytes.end());
}

}  // namespace quillet
