// The argument buffer of one call, as an export receives it: pointer,
// capacity and used length. From that moment the library owns the buffer;
// it is freed as soon as the arguments are decoded or found unreadable.
#pragma once

#include "wire_deserializer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

class CallMessage {
public:
  CallMessage(std::uint8_t* buffer, std::int32_t capacity, std::int32_t used)
      : buffer_(buffer), capacity_(capacity), used_(used) {}
  CallMessage(CallMessage&& other) noexcept;
  CallMessage& operator=(CallMessage&&) = delete;
  CallMessage(const CallMessage&) = delete;
  ~CallMessage() { release(); }

  // Why the message cannot be read at all: a negative length, or no buffer
  // behind a capacity. A used length above the capacity is left to the
  // reader's final check.
  std::optional<std::string> unreadable() const;
  // A reader over the whole capacity; only for a readable message.
  WireDeserializer reader() const;
  // Frees the buffer (nothing when there is none).
  void release();

private:
  std::uint8_t* buffer_;
  std::int32_t capacity_;
  std::int32_t used_;
};

}  // namespace quillet
