/*
 * Serves random bytes straight from libsodium or through a pool that hands out each byte once and
 * refills when it runs dry.
 */
#include "platform/random_source.h"

#include "platform/crypto_init.h"

#include <sodium.h>

#include <algorithm>

namespace quillet {
namespace {

class SystemRandom final : public RandomSource {
public:
  void fill(std::span<std::byte> out) override {
    ensure_crypto_ready();
    randombytes_buf(out.data(), out.size());
  }
};

}  // namespace

// With 500 of the 512 bytes drawn, a request for 20 takes the last 12, refills, and takes 8 more.
// drawn_ is not locked, so threads must not share a pool.
void PooledRandom::fill(std::span<std::byte> out) {
  // A request larger than the pool bypasses it and leaves the undrawn bytes for later.
  if (out.size() > pool_.size()) return source_.fill(out);
  while (!out.empty()) {
    if (drawn_ == pool_.size()) {
      source_.fill(pool_);
      drawn_ = 0;
    }
    const std::size_t n = std::min(out.size(), pool_.size() - drawn_);
    std::copy_n(pool_.begin() + static_cast<std::ptrdiff_t>(drawn_), n, out.begin());
    drawn_ += n;
    out = out.subspan(n);
  }
}

RandomSource& system_random() {
  static SystemRandom source;
  return source;
}

}  // namespace quillet
