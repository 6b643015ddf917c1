#include "freed_buffers.h"

#include <atomic>

extern "C" void __real_free(void* pointer);
extern "C" void __wrap_free(void* pointer);

namespace {

std::atomic<const void*> watched{nullptr};
std::atomic<int> watched_frees{0};

}  // namespace

extern "C" void __wrap_free(void* pointer) {
  if (pointer != nullptr && pointer == watched.load()) ++watched_frees;
  __real_free(pointer);
}

namespace quillet::testing {

FreeWatch::FreeWatch(const void* buffer) {
  watched_frees = 0;
  watched = buffer;
}

FreeWatch::~FreeWatch() { watched = nullptr; }

int FreeWatch::frees() const { return watched_frees.load(); }

}  // namespace quillet::testing
