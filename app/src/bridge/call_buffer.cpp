/*
 * Turns a call's arguments into a library buffer by running the same writer twice: the first pass
 * only counts bytes, the second fills a buffer of the counted size. From its allocation on, the
 * buffer belongs to a CallBuffer, whose destructor wipes and frees it on any early return;
 * handOver ends that ownership. sendCall joins both steps and reaches callAsync only with a buffer
 * that is completely written.
 */
#include "bridge/call_buffer.h"

#include "wire_output.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
#include <utility>

namespace quillet::app {
namespace {

// Lengths cross the bridge as int32, so a size above this would not survive the casts below.
constexpr std::size_t kLargestCall = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kSmallestBuffer = 8;

// The library frees a buffer given back unsent without wiping it, and the
// arguments in it may be a passphrase.
void wipe(std::uint8_t* data, std::int32_t length) {
  // The memory is freed right after, so plain stores could be optimised away as dead; volatile
  // keeps them.
  volatile std::uint8_t* p = data;
  for (std::int32_t i = 0; i < length; ++i) p[i] = 0;
}

}  // namespace

CallBuffer::CallBuffer(CallBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      written_(std::exchange(other.written_, 0)),
      free_(other.free_) {}

CallBuffer::~CallBuffer() {
  if (data_ == nullptr) return;
  wipe(data_, length_);
  free_(data_, length_);
}

std::uint8_t* CallBuffer::handOver() && {
  // Length and written count are zeroed too, so a caller must read both before handing over.
  length_ = written_ = 0;
  return std::exchange(data_, nullptr);
}

std::expected<CallBuffer, CallFailure> writeCallBuffer(const CallExports& library,
                                                       const ArgumentsWriter& write) {
  WireCounter counter;
  WireSerializer measure(counter);
  write(measure);
  const std::size_t size = counter.size();
  if (measure.too_large() || size > kLargestCall)
    return std::unexpected(CallFailure::callTooLarge(size));

  // A call without arguments measures 0 bytes and still gets a buffer: length 8, written 0.
  const auto length = static_cast<std::int32_t>(std::max(size, kSmallestBuffer));
  std::uint8_t* data = library.bufferNew(length);
  if (data == nullptr)
    return std::unexpected(CallFailure::noBuffer(static_cast<std::size_t>(length)));
  CallBuffer buffer(data, length, static_cast<std::int32_t>(size), library.bufferFree);

  // The span covers the whole length, padding included. If 4 bytes were measured and 6 are now
  // written, nothing overflows the 8, and only the comparison with size catches it.
  WireFixedOutput fixed(std::as_writable_bytes(std::span(data, static_cast<std::size_t>(length))));
  WireSerializer into(fixed);
  write(into);
  // A writer that writes something else the second time is a fault of the
  // client; no call goes out with bytes other than those measured.
  if (into.too_large() || fixed.overflowed() || fixed.written() != size)
    return std::unexpected(CallFailure::argumentsChanged(size));
  return buffer;
}

std::expected<void, CallFailure> sendCall(const CallExports& library, std::int32_t id,
                                          q_bridge_port port, const ArgumentsWriter& write) {
  auto buffer = writeCallBuffer(library, write);
  if (!buffer) return std::unexpected(std::move(buffer.error()));
  const std::int32_t length = buffer->length();
  const std::int32_t written = buffer->written();
  library.callAsync(id, port, std::move(*buffer).handOver(), length, written);
  return {};
}

}  // namespace quillet::app
