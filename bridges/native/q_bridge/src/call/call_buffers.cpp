#include "call/call_buffers.h"

#include <cstdlib>
#include <cstring>

namespace quillet {

std::uint8_t* new_call_buffer(std::int32_t length) {
  if (length <= 0) return nullptr;
  return static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(length), 1));
}

std::uint8_t* resize_call_buffer(std::uint8_t* buffer, std::int32_t old_length,
                                 std::int32_t new_length) {
  if (new_length < 0 || old_length < 0) return nullptr;
  if (new_length == 0) {
    std::free(buffer);
    return nullptr;
  }
  if (buffer == nullptr) old_length = 0;
  auto* grown = static_cast<std::uint8_t*>(std::realloc(buffer, static_cast<std::size_t>(new_length)));
  if (grown == nullptr) return nullptr;
  if (new_length > old_length)
    std::memset(grown + old_length, 0, static_cast<std::size_t>(new_length - old_length));
  return grown;
}

void free_call_buffer(std::uint8_t* buffer, std::int32_t length) {
  if (length > 0) std::free(buffer);
}

}  // namespace quillet
