// The buffers of call messages. The library allocates them so that it can
// free them once it has taken a call over; all come from the malloc family.
// A buffer may hold a passphrase or a whole document, so every block is
// wiped whole before it is freed, also the old one of a resize.
#pragma once

#include <cstdint>

namespace quillet {

// Zero-filled; null for a negative length, for 0, or when memory is short.
std::uint8_t* new_call_buffer(std::int32_t length);
// Keeps the first min(old, new) bytes and zero-fills the rest; null, with
// the old buffer left as it was, for a negative length or when memory is
// short; null (the old buffer freed) for a new length of 0.
std::uint8_t* resize_call_buffer(std::uint8_t* buffer, std::int32_t old_length,
                                 std::int32_t new_length);
void free_call_buffer(std::uint8_t* buffer, std::int32_t length);
// Whatever length was claimed for it; nothing for null.
void free_call_buffer_whole(std::uint8_t* buffer);

}  // namespace quillet
