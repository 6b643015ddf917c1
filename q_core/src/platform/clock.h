// Time comes in through this interface so tests can set it; no test sleeps.
#pragma once

#include <chrono>
#include <cstdint>

namespace quillet {

class Clock {
public:
  virtual ~Clock() = default;
  // Monotonic time, for auto-lock, reveals and read allowances.
  virtual std::chrono::steady_clock::time_point monotonic_now() const = 0;
  // Whole seconds since 1970-01-01 UTC; 0 when the clock reads earlier.
  virtual std::uint64_t unix_now() const = 0;
};

Clock& system_clock();

// A clock that tests move by hand.
class ManualClock final : public Clock {
public:
  std::chrono::steady_clock::time_point monotonic_now() const override { return mono_; }
  std::uint64_t unix_now() const override { return unix_; }
  void advance(std::chrono::steady_clock::duration d) { mono_ += d; }
  void set_unix(std::uint64_t seconds) { unix_ = seconds; }

private:
  std::chrono::steady_clock::time_point mono_{};
  std::uint64_t unix_ = 1'700'000'000;
};

}  // namespace quillet
