// The built library opened by its file name, as the app opens it, with its
// exports bound by name. It is never closed.
#pragma once

#include "q_bridge.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillet {

struct BridgeLibrary {
  decltype(&::bridge_content_hash) content_hash;
  decltype(&::bridge_store_post_object) store_post_object;
  decltype(&::bridge_init_host_api) init_host_api;
  decltype(&::bridge_shutdown_callback) shutdown_callback;
  decltype(&::bridge_buffer_new) buffer_new;
  decltype(&::bridge_buffer_resize) buffer_resize;
  decltype(&::bridge_buffer_free) buffer_free;
  decltype(&::bridge_call_async) call_async;
  decltype(&::bridge_call_sync) call_sync;
  decltype(&::bridge_free_sync_reply) free_sync_reply;
  decltype(&::bridge_deliver_callback_output) deliver_callback_output;

  // Opens the library once per process; aborts the program when it or one of
  // its exports is missing.
  static const BridgeLibrary& open();

  // Writes the arguments into a buffer from the library, grown as the app
  // grows it (8 bytes first), and starts the call.
  void call(std::int32_t id, q_bridge_port port, std::span<const std::byte> arguments) const;
  // The synchronous call; the reply's bytes, after the library freed them.
  std::vector<std::byte> call_synchronously(std::int32_t id, std::int32_t used) const;
};

}  // namespace quillet
