// The two operations that the bridge answers itself, without the core's API
// module and without an error type: init_app and core_version.
#pragma once

#include <string_view>

namespace quillet::bridge_ops {

// The run time's one-time set-up: the recording of defect stacks.
void init_app();
// The core's build stamp, on the caller's thread.
std::string_view core_version();

}  // namespace quillet::bridge_ops
