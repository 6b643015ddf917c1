#include "platform/clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cassert>
#include <time.h>
#endif

namespace quillet {
namespace {

BootClock::time_point read_boot_clock() {
#ifdef _WIN32
  // The tick count goes on during sleep and hibernation (the "unbiased"
  // interrupt time would not).
  return BootClock::time_point(std::chrono::milliseconds(GetTickCount64()));
#else
  // CLOCK_MONOTONIC, behind steady_clock, stops while the machine is
  // suspended; CLOCK_BOOTTIME does not.
  timespec ts{};
  [[maybe_unused]] const int rc = ::clock_gettime(CLOCK_BOOTTIME, &ts);
  assert(rc == 0);
  return BootClock::time_point(std::chrono::seconds(ts.tv_sec) +
                               std::chrono::nanoseconds(ts.tv_nsec));
#endif
}

class SystemClock final : public Clock {
public:
  std::chrono::steady_clock::time_point monotonic_now() const override {
    return std::chrono::steady_clock::now();
  }
  BootClock::time_point boot_now() const override { return read_boot_clock(); }
  std::uint64_t unix_now() const override {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return secs < 0 ? 0 : static_cast<std::uint64_t>(secs);
  }
};

}  // namespace

Clock& system_clock() {
  // Never destroyed: a worker may still run a step while the process exits.
  static SystemClock* const clock = new SystemClock;
  return *clock;
}

}  // namespace quillet
