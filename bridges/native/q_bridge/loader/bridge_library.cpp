#include "bridge_library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace quillet {
namespace {

template <class Fn>
void bind(void* library, const char* name, Fn& slot) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    std::fprintf(stderr, "the library has no export %s\n", name);
    std::abort();
  }
  slot = reinterpret_cast<Fn>(symbol);
}

BridgeLibrary open_library() {
  const std::string path = std::string(Q_BRIDGE_LIBRARY_DIR) + "/" + Q_BRIDGE_LIBRARY_NAME;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), dlerror());
    std::abort();
  }
  BridgeLibrary b{};
  bind(library, "bridge_content_hash", b.content_hash);
  bind(library, "bridge_store_post_object", b.store_post_object);
  bind(library, "bridge_init_host_api", b.init_host_api);
  bind(library, "bridge_shutdown_callback", b.shutdown_callback);
  bind(library, "bridge_buffer_new", b.buffer_new);
  bind(library, "bridge_buffer_resize", b.buffer_resize);
  bind(library, "bridge_buffer_free", b.buffer_free);
  bind(library, "bridge_call_async", b.call_async);
  bind(library, "bridge_call_sync", b.call_sync);
  bind(library, "bridge_free_sync_reply", b.free_sync_reply);
  bind(library, "bridge_deliver_callback_output", b.deliver_callback_output);
  return b;
}

}  // namespace

const BridgeLibrary& BridgeLibrary::open() {
  static const BridgeLibrary library = open_library();
  return library;
}

void BridgeLibrary::call(std::int32_t id, q_bridge_port port,
                         std::span<const std::byte> arguments) const {
  std::int32_t capacity = 8;
  std::uint8_t* buffer = buffer_new(capacity);
  const auto used = static_cast<std::int32_t>(arguments.size());
  while (capacity < used) {
    buffer = buffer_resize(buffer, capacity, capacity * 2);
    capacity *= 2;
  }
  if (!arguments.empty()) std::memcpy(buffer, arguments.data(), arguments.size());
  call_async(id, port, buffer, capacity, used);
}

std::vector<std::byte> BridgeLibrary::call_synchronously(std::int32_t id, std::int32_t used) const {
  const q_bridge_sync_reply reply = call_sync(id, buffer_new(8), 8, used);
  const auto* data = reinterpret_cast<const std::byte*>(reply.data);
  std::vector<std::byte> bytes(data, data + reply.length);
  free_sync_reply(reply);
  return bytes;
}

}  // namespace quillet
