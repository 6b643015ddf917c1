// libsodium must be initialised once before its primitives are used.
#pragma once

namespace quillet {

// Idempotent and thread-safe; aborts only if the library cannot start at all.
void ensure_crypto_ready();

}  // namespace quillet
