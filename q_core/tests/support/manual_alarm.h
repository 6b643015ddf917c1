// An alarm that a test rings by hand, on the test's clock: it notes the time
// it was set for, and ring_if_due rings it on the test's thread once the
// clock has come that far.
#pragma once

#include "platform/alarm.h"
#include "platform/clock.h"

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace quillet::testing {

class ManualAlarm final : public Alarm {
public:
  ManualAlarm(std::function<void()> ring, const ManualClock& clock)
      : ring_(std::move(ring)), clock_(clock) {}

  void set(std::chrono::steady_clock::duration delay) override {
    if (closed_) return;
    const auto at = clock_.monotonic_now() + delay;
    if (!due_ || at < *due_) due_ = at;
  }
  void stop() override { due_.reset(); }
  void close() override {
    closed_ = true;
    due_.reset();
  }

  // When it rings, on the test's clock; nothing when it is not set.
  std::optional<std::chrono::steady_clock::time_point> due() const { return due_; }
  // Rings when it is set and its time has come; whether it rang.
  bool ring_if_due() {
    if (!due_ || clock_.monotonic_now() < *due_) return false;
    due_.reset();
    ring_();
    return true;
  }

private:
  std::function<void()> ring_;
  const ManualClock& clock_;
  std::optional<std::chrono::steady_clock::time_point> due_;
  bool closed_ = false;
};

}  // namespace quillet::testing
