/*
 * Watches one address in process-wide atomics and checks it at each free before passing the
 * pointer on to the real one.
 */
#include "freed_buffers.h"

#include <algorithm>
#include <atomic>

extern "C" void __real_free(void* pointer);
extern "C" void __wrap_free(void* pointer);

namespace {

std::atomic<const void*> watched{nullptr};
std::atomic<std::size_t> watched_size{0};
std::atomic<int> watched_frees{0};
std::atomic<bool> left_unwiped{false};

}  // namespace

extern "C" void __wrap_free(void* pointer) {
  // The bytes are read before __real_free, while they still belong to the buffer. With size 0 the
  // range is empty and counts as wiped.
  if (pointer != nullptr && pointer == watched.load()) {
    ++watched_frees;
    const auto* bytes = static_cast<const unsigned char*>(pointer);
    if (!std::all_of(bytes, bytes + watched_size.load(), [](unsigned char b) { return b == 0; }))
      left_unwiped = true;
  }
  __real_free(pointer);
}

namespace quillet::testing {

FreeWatch::FreeWatch(const void* buffer, std::size_t size) {
  watched_frees = 0;
  left_unwiped = false;
  watched_size = size;
  // Stored last, so a free that matches the new address finds the counters already reset.
  watched = buffer;
}

FreeWatch::~FreeWatch() { watched = nullptr; }

int FreeWatch::frees() const { return watched_frees.load(); }

bool FreeWatch::freed_wiped() const { return !left_unwiped.load(); }

}  // namespace quillet::testing
