// Time comes in through this interface so tests can set it; no test sleeps.
#pragma once

#include <chrono>
#include <cstdint>

namespace quillet {

// Time since the machine started, counting the time it spent asleep.
struct BootClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<BootClock>;
  static constexpr bool is_steady = true;
};

class Clock {
public:
  virtual ~Clock() = default;
  // Monotonic time, for reveals and read allowances.
  virtual std::chrono::steady_clock::time_point monotonic_now() const = 0;
  // Monotonic time that goes on while the machine sleeps, for idle times: a
  // laptop closed overnight has been idle all night. The monotonic clock
  // stops during suspend on some systems.
  virtual BootClock::time_point boot_now() const = 0;
  // Whole seconds since 1970-01-01 UTC; 0 when the clock reads earlier.
  virtual std::uint64_t unix_now() const = 0;
};

Clock& system_clock();

// A clock that tests move by hand.
class ManualClock final : public Clock {
public:
  std::chrono::steady_clock::time_point monotonic_now() const override { return mono_; }
  BootClock::time_point boot_now() const override { return boot_; }
  std::uint64_t unix_now() const override { return unix_; }
  // Time passes with the machine awake: both monotonic clocks move.
  void advance(std::chrono::steady_clock::duration d) {
    mono_ += d;
    boot_ += std::chrono::duration_cast<BootClock::duration>(d);
  }
  // The machine sleeps: only the clock that counts suspend moves.
  void suspend_for(BootClock::duration d) { boot_ += d; }
  void set_unix(std::uint64_t seconds) { unix_ = seconds; }

private:
  std::chrono::steady_clock::time_point mono_{};
  BootClock::time_point boot_{};
  std::uint64_t unix_ = 1'700'000'000;
};

}  // namespace quillet
