#include "platform/clock.h"

#include <gtest/gtest.h>

#include <time.h>

namespace quillet {
namespace {

BootClock::time_point read(clockid_t id) {
  timespec ts{};
  EXPECT_EQ(::clock_gettime(id, &ts), 0);
  return BootClock::time_point(std::chrono::seconds(ts.tv_sec) +
                               std::chrono::nanoseconds(ts.tv_nsec));
}

// Idle time is measured on the clock that goes on while the machine is
// suspended, not on the one behind steady_clock, which stops.
TEST(SystemClock, BootTimeIsTheClockThatCountsSuspend) {
  const auto before = read(CLOCK_BOOTTIME);
  const auto now = system_clock().boot_now();
  const auto after = read(CLOCK_BOOTTIME);
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace quillet
