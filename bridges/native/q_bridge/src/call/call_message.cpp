#include "call/call_message.h"

#include "platform/secret_bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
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
// passphrase, a credential or a whole document: its bytes are wiped first
// (only those the reader may touch; the capacity is the caller's claim).
void CallMessage::release() {
  const std::int32_t written = std::min(capacity_, used_);
  if (buffer_ != nullptr && written > 0) wipe_memory(buffer_, static_cast<std::size_t>(written));
  std::free(std::exchange(buffer_, nullptr));
}

}  // namespace quillet
