// Replaces the global allocation functions of the vault test program with ones
// that note the largest request while a LargestAllocation probe is alive.
#include "vault/allocation_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_probing{false};
std::atomic<std::size_t> g_largest{0};

void note(std::size_t n) {
  if (!g_probing.load(std::memory_order_relaxed)) return;
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
  }
}

}  // namespace

void* operator new(std::size_t n) {
  note(n);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Every form that could pair with the deletes below is replaced too (the
// library's stable_sort takes its buffer through the nothrow form).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  note(n);
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
  return operator new(n, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace quillet::testing {

LargestAllocation::LargestAllocation() {
  g_largest = 0;
  g_probing = true;
}
LargestAllocation::~LargestAllocation() { g_probing = false; }
std::size_t LargestAllocation::bytes() const { return g_largest.load(); }

}  // namespace quillet::testing
