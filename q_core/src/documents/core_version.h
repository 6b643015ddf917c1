// The core's build stamp: "q_core <version> · <build date> · <commit>", the
// commit as its first seven hex digits (37 bytes while the version has five).
#pragma once

#include <string_view>

namespace quillet {

// Fixed when the library is built; never fails.
std::string_view core_version();

}  // namespace quillet
