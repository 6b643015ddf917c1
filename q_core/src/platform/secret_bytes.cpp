/*
 * Wipes through sodium_memzero, which the compiler may not drop as a dead store.
 */
#include "platform/secret_bytes.h"

#include <sodium.h>

namespace quillet {

void wipe_memory(void* data, std::size_t size) {
  if (data != nullptr && size > 0) sodium_memzero(data, size);
}

}  // namespace quillet
