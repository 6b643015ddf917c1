#include "platform/random_source.h"

#include "platform/crypto_init.h"

#include <sodium.h>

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

RandomSource& system_random() {
  static SystemRandom source;
  return source;
}

}  // namespace quillet
