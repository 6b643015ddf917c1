// The buffer that carries one call's arguments to the library. The library
// allocates it and frees it once it has read the call; the client fills it.
//
// The arguments are measured first and the buffer asked for once, at its
// final length, and written straight into: it never grows, so no passphrase
// or document is left behind in memory that a growth moved away from, and
// the bytes of a large argument are copied once. Arguments past the largest
// length the library takes fail the call before the library is asked.
#pragma once

#include "bridge/call_failure.h"

#include "q_bridge.h"
#include "wire_serializer.h"

#include <cstdint>
#include <expected>
#include <functional>

namespace quillet::app {

// The library's functions that one call uses; a table, so that tests can
// stand in for the library.
struct CallExports {
  decltype(&::bridge_buffer_new) bufferNew;
  decltype(&::bridge_buffer_free) bufferFree;
  decltype(&::bridge_call_async) callAsync;
};

// Writes a call's arguments in the operation's order; it must write the same
// bytes each time it runs.
using ArgumentsWriter = std::function<void(WireSerializer& out)>;

// A filled buffer, the client's until it is handed over; one that is not is
// wiped and given back to the library.
class CallBuffer {
public:
  CallBuffer(std::uint8_t* data, std::int32_t length, std::int32_t written,
             decltype(&::bridge_buffer_free) free)
      : data_(data), length_(length), written_(written), free_(free) {}
  CallBuffer(CallBuffer&& other) noexcept;
  CallBuffer& operator=(CallBuffer&&) = delete;
  CallBuffer(const CallBuffer&) = delete;
  CallBuffer& operator=(const CallBuffer&) = delete;
  ~CallBuffer();

  std::int32_t length() const { return length_; }
  std::int32_t written() const { return written_; }
  // The buffer for the library to take over; this object forgets it.
  std::uint8_t* handOver() &&;

private:
  std::uint8_t* data_;
  std::int32_t length_;
  std::int32_t written_;
  decltype(&::bridge_buffer_free) free_;
};

// Measures the arguments, asks the library once for a buffer of that many
// bytes (at least 8) and writes them into it.
std::expected<CallBuffer, CallFailure> writeCallBuffer(const CallExports& library,
                                                       const ArgumentsWriter& write);

// Writes the arguments and hands the buffer with them to the library, which
// then runs operation `id` and posts its one reply to `port`. A failure
// comes before the library is called.
std::expected<void, CallFailure> sendCall(const CallExports& library, std::int32_t id,
                                          q_bridge_port port, const ArgumentsWriter& write);

}  // namespace quillet::app
