// The built library started as the app starts it, and one call's reply
// awaited on the calling thread, for the benchmarks that go through the
// library opened by its file name.
#pragma once

#include "bridge_library.h"
#include "q_bridge_content_hash.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quillet::bench {

struct LibraryReply {
  std::vector<std::byte> bytes;
  std::chrono::steady_clock::time_point sent;     // just before the call
  std::chrono::steady_clock::time_point arrived;  // when the post function had it
};

namespace detail {

inline LibraryReply last_reply;
inline std::atomic<std::uint32_t> posted{0};

inline bool post(q_bridge_port, q_bridge_message* message) {
  const auto* data = reinterpret_cast<const std::byte*>(message->data);
  last_reply.arrived = std::chrono::steady_clock::now();
  last_reply.bytes.assign(data, data + message->length);
  // The runtime would drop the bytes later; dropping them now is the same.
  message->finalizer(message->peer);
  posted.fetch_add(1, std::memory_order_release);
  posted.notify_one();
  return true;
}

}  // namespace detail

// Calls operation `id` with `arguments` and waits for its one reply.
inline LibraryReply call_and_wait(const BridgeLibrary& library, std::int32_t id,
                                  std::span<const std::byte> arguments = {}) {
  const std::uint32_t before = detail::posted.load(std::memory_order_acquire);
  const auto sent = std::chrono::steady_clock::now();
  library.call(id, 1, arguments);
  for (std::uint32_t now = detail::posted.load(std::memory_order_acquire); now == before;
       now = detail::posted.load(std::memory_order_acquire))
    detail::posted.wait(now, std::memory_order_acquire);
  LibraryReply reply = std::move(detail::last_reply);
  reply.sent = sent;
  return reply;
}

inline bool succeeded(const LibraryReply& reply) {
  return !reply.bytes.empty() && reply.bytes.front() == std::byte{Q_BRIDGE_REPLY_SUCCESS};
}

// The app's start-up calls in the app's order, once per process; false when
// the library was built from another interface description or init_app did
// not succeed.
inline bool start_up(const BridgeLibrary& library) {
  static const bool started = [&] {
    constexpr std::int32_t init_app = 54;
    if (library.content_hash() != Q_BRIDGE_CONTENT_HASH) return false;
    library.store_post_object(&detail::post);
    const q_bridge_host_api host{Q_BRIDGE_HOST_API_MAJOR, 0, nullptr};
    if (library.init_host_api(const_cast<q_bridge_host_api*>(&host)) != 0) return false;
    (void)library.shutdown_callback();
    return succeeded(call_and_wait(library, init_app));
  }();
  return started;
}

}  // namespace quillet::bench
