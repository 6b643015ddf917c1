// The core's build stamp: "q_bridge <version> · <build date> · <short commit>".
#pragma once

#include <string_view>

namespace quillet {

// Fixed when the library is built; never fails.
std::string_view core_version();

}  // namespace quillet
