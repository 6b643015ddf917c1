/*
 * Keeps the runtime's native functions in a fixed array that init_host_api fills by name and
 * host_function reads by enum value. The slots are atomic, so a read on one thread may overlap a
 * fill on another.
 */
#include "call/host_api.h"

#include "q_bridge.h"

#include <array>
#include <atomic>
#include <cstring>

namespace quillet {
namespace {

using HostFn = void (*)(void);

// The order must match HostFunction, whose values index kept: is_error is 4, so its name stands
// fifth.
constexpr std::array<const char*, 6> kNames = {
    Q_BRIDGE_HOST_POST_OBJECT,     Q_BRIDGE_HOST_POST_INTEGER, Q_BRIDGE_HOST_NEW_NATIVE_PORT,
    Q_BRIDGE_HOST_CLOSE_NATIVE_PORT, Q_BRIDGE_HOST_IS_ERROR,   Q_BRIDGE_HOST_GET_ERROR};

std::array<std::atomic<HostFn>, kNames.size()> kept{};

HostFn look_up(const q_bridge_host_function* entries, const char* name) {
  for (const auto* entry = entries; entry != nullptr && entry->name != nullptr; ++entry)
    if (std::strcmp(entry->name, name) == 0) return entry->function;
  return nullptr;
}

}  // namespace

std::intptr_t init_host_api(const void* host_api) {
  const auto* api = static_cast<const q_bridge_host_api*>(host_api);
  if (api == nullptr || api->major != Q_BRIDGE_HOST_API_MAJOR) return -1;
  // A name the table lacks stores null, replacing what an earlier call kept.
  for (std::size_t i = 0; i < kNames.size(); ++i) kept[i].store(look_up(api->functions, kNames[i]));
  return 0;
}

void (*host_function(HostFunction which))(void) {
  return kept[static_cast<std::size_t>(which)].load();
}

}  // namespace quillet
