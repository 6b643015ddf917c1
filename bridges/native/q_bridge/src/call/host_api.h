// The UI runtime's native functions that the library keeps: handles to
// UI-side objects and call-backs into the UI would go through them. No
// operation of this system uses them yet; the library only keeps them.
#pragma once

#include <cstdint>

namespace quillet {

enum class HostFunction { post_object, post_integer, new_native_port, close_native_port, is_error, get_error };

// Reads the runtime's function table: 0, or -1 with nothing kept when the
// table is missing or not of major version 2.
std::intptr_t init_host_api(const void* host_api);

// The kept function, or null when the table did not have it.
void (*host_function(HostFunction which))(void);

}  // namespace quillet
