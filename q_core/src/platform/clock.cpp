#include "platform/clock.h"

namespace quillet {
namespace {

class SystemClock final : public Clock {
public:
  std::chrono::steady_clock::time_point monotonic_now() const override {
    return std::chrono::steady_clock::now();
  }
  std::uint64_t unix_now() const override {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return secs < 0 ? 0 : static_cast<std::uint64_t>(secs);
  }
};

}  // namespace

Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

}  // namespace quillet
