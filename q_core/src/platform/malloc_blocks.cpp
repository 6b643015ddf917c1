/*
 * Asks each platform's allocator for a block's real size, so that freeing can wipe the slack
 * beyond the requested bytes too.
 */
#include "platform/malloc_blocks.h"

#include "platform/secret_bytes.h"

#include <cstdlib>

#if defined(__APPLE__)
#include <malloc/malloc.h>
#else
#include <malloc.h>
#endif

namespace quillet {

std::size_t allocation_size(void* block) {
  if (block == nullptr) return 0;
#if defined(_WIN32)
  return _msize(block);
#elif defined(__APPLE__)
  return malloc_size(block);
#else
  return malloc_usable_size(block);
#endif
}

void free_wiped(void* block) {
  if (block == nullptr) return;
  // Size and wipe must both come before the free.
  wipe_memory(block, allocation_size(block));
  std::free(block);
}

}  // namespace quillet
