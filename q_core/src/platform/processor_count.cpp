/*
 * Asks the system on each call and keeps no result.
 */
#include "platform/processor_count.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quillet {

unsigned processor_count() {
#ifdef _WIN32
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return static_cast<unsigned>(info.dwNumberOfProcessors);
#else
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf returns -1 on failure, which the cast would turn into a huge count.
  return count > 0 ? static_cast<unsigned>(count) : 0;
#endif
}

}  // namespace quillet
