#include "platform/crypto_init.h"

#include <sodium.h>

#include <cstdlib>

namespace quillet {

void ensure_crypto_ready() {
  static const bool ready = [] { return sodium_init() >= 0; }();
  if (!ready) std::abort();  // no safe way to go on without a random source
}

}  // namespace quillet
