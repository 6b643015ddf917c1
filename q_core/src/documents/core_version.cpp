#include "documents/core_version.h"

// The build passes these in; a build outside the project's CMake still links.
#ifndef QUILLET_VERSION
#define QUILLET_VERSION "0.0.0"
#endif
#ifndef QUILLET_BUILD_DATE
#define QUILLET_BUILD_DATE "unknown"
#endif
#ifndef QUILLET_COMMIT
#define QUILLET_COMMIT "unknown"
#endif

namespace quillet {

std::string_view core_version() {
  return "q_core " QUILLET_VERSION " \u00B7 " QUILLET_BUILD_DATE " \u00B7 " QUILLET_COMMIT;
}

}  // namespace quillet
