/*
 * Keeps an owned text in one heap block, a count of holders followed by the bytes, with data_
 * pointing at the bytes. Copies raise the count and the release that brings it to zero frees the
 * block. Empty and static texts have no block, so owned_ is checked before the count is touched.
 */
#include "text/shared_text.h"

#include <atomic>
#include <cstring>
#include <new>
#include <ostream>

namespace quillet {
namespace {

// The block of an owned text: its count of holders, then its bytes.
struct Holders {
  std::atomic<std::uint32_t> count;
};

constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(Holders) ? alignof(std::max_align_t)
                                                                             : sizeof(Holders);

Holders* holders_of(const char* data) {
  return std::launder(reinterpret_cast<Holders*>(const_cast<char*>(data) - kHeader));
}

}  // namespace

SharedText::SharedText(std::string_view text) {
  if (text.empty()) return;
  char* block = static_cast<char*>(::operator new(kHeader + text.size()));
  new (block) Holders{1};
  std::memcpy(block + kHeader, text.data(), text.size());
  data_ = block + kHeader;
  size_ = static_cast<std::uint32_t>(text.size());
  owned_ = true;
}

SharedText& SharedText::operator=(const SharedText& other) {
  if (this == &other) return *this;
  // Held before the release: when both sides share one block, releasing first could free it.
  other.hold();
  release();
  data_ = other.data_;
  size_ = other.size_;
  owned_ = other.owned_;
  return *this;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept {
  if (this == &other) return *this;
  release();
  data_ = other.data_;
  size_ = other.size_;
  owned_ = other.owned_;
  other.forget();
  return *this;
}

void SharedText::hold() const {
  if (owned_) holders_of(data_)->count.fetch_add(1, std::memory_order_relaxed);
}

void SharedText::release() {
  if (!owned_) return;
  Holders* holders = holders_of(data_);
  // acq_rel makes the other holders' earlier use of the block happen before it is freed.
  if (holders->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    holders->~Holders();
    ::operator delete(static_cast<void*>(holders));
  }
  forget();
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.view(); }

SharedText SharedTextPool::intern(std::string_view text) {
  if (const auto found = texts_.find(text); found != texts_.end()) return found->second;
  SharedText shared(text);
  // The key views the block that the stored copy holds, so it stays valid as long as the entry.
  texts_.emplace(shared.view(), shared);
  return shared;
}

}  // namespace quillet
