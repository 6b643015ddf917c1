#include "call/call_buffers.h"

#include "platform/malloc_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quillet {

std::uint8_t* new_call_buffer(std::int32_t length) {
  if (length <= 0) return nullptr;
  return static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(length), 1));
}

// Never realloc: it would hand the old block back unwiped whenever it moves.
std::uint8_t* resize_call_buffer(std::uint8_t* buffer, std::int32_t old_length,
                                 std::int32_t new_length) {
  if (new_length < 0 || old_length < 0) return nullptr;
  if (new_length == 0) {
    free_call_buffer_whole(buffer);
    return nullptr;
  }
  std::uint8_t* grown = new_call_buffer(new_length);
  if (grown == nullptr) return nullptr;
  // The old length is the caller's word; the block says what can be read.
  const std::size_t kept = std::min({static_cast<std::size_t>(old_length),
                                     static_cast<std::size_t>(new_length), allocation_size(buffer)});
  if (kept > 0) std::memcpy(grown, buffer, kept);
  free_call_buffer_whole(buffer);
  return grown;
}

void free_call_buffer(std::uint8_t* buffer, std::int32_t length) {
  if (length > 0) free_call_buffer_whole(buffer);
}

void free_call_buffer_whole(std::uint8_t* buffer) { free_wiped(buffer); }

}  // namespace quillet
