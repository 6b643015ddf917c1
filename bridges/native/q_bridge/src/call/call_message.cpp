#include "call/call_message.h"

#include "call/call_buffers.h"

#include <cstddef>
#include <utility>

namespace quillet {

CallMessage::CallMessage(CallMessage&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      used_(std::exchange(other.used_, 0)) {}

std::optional<std::string> CallMessage::unreadable() const {
  if (capacity_ < 0 || used_ < 0)
    return "the call message's lengths are out of range: capacity " + std::to_string(capacity_) +
           ", used length " + std::to_string(used_);
  if (buffer_ == nullptr && capacity_ > 0)
    return "the call message has no buffer behind its capacity of " + std::to_string(capacity_) +
           " bytes";
  return std::nullopt;
}

WireDeserializer CallMessage::reader() const {
  const auto* bytes = reinterpret_cast<const std::byte*>(buffer_);
  return WireDeserializer({bytes, static_cast<std::size_t>(capacity_)},
                          static_cast<std::size_t>(used_));
}

// Every buffer the library hands out comes from the malloc family, so it is
// freed whatever length the caller claims for it. A message may carry a
// passphrase, a credential or a whole document: the whole block is wiped
// first, whatever the capacity and used length say.
void CallMessage::release() { free_call_buffer_whole(std::exchange(buffer_, nullptr)); }

}  // namespace quillet
