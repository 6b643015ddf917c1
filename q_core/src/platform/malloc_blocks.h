// Blocks of the malloc family that cross the library's boundary, such as the
// buffers of call messages: what one really holds, and freeing one so that
// nothing it held lingers in freed memory.
#pragma once

#include <cstddef>

namespace quillet {

// What the block really holds, which may be more than was asked for; 0 for
// null.
std::size_t allocation_size(void* block);

// Wipes the whole block, then frees it. Nothing for null.
void free_wiped(void* block);

}  // namespace quillet
