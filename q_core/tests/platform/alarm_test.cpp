// The alarm's thread: a ring once its time has come, the sooner of two times,
// nothing once stopped or closed. Every wait is bounded and ends with the
// ring; none sleeps.
#include "platform/alarm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

namespace quillet {
namespace {

using namespace std::chrono_literals;

constexpr auto kBound = 30s;  // far past any ring of a working alarm

// Counts rings and hands each to a waiting test.
struct Rings {
  std::atomic<int> count{0};
  std::promise<void> first;
  ThreadAlarm alarm{[this] {
    if (count.fetch_add(1) == 0) first.set_value();
  }};

  bool came() { return first.get_future().wait_for(kBound) == std::future_status::ready; }
};

TEST(ThreadAlarm, RingsOnceWhenItsTimeHasCome) {
  Rings r;
  r.alarm.set(0s);
  ASSERT_TRUE(r.came());
  r.alarm.stop();
  EXPECT_EQ(r.count.load(), 1);
}

TEST(ThreadAlarm, TheSoonerOfTwoTimesHolds) {
  struct Case {
    const char* name;
    std::chrono::steady_clock::duration first, second;
  };
  const Case cases[] = {
      {"a later time set first", 24h, 0s},
      {"a later time set second", 0s, 24h},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rings r;
    r.alarm.set(c.first);
    r.alarm.set(c.second);
    ASSERT_TRUE(r.came());
    r.alarm.stop();
    EXPECT_EQ(r.count.load(), 1);
  }
}

TEST(ThreadAlarm, AStoppedAlarmLetsGoOfItsRingAndRingsAgainWhenSet) {
  Rings r;
  r.alarm.set(24h);
  r.alarm.stop();  // returns: it does not wait a day
  EXPECT_EQ(r.count.load(), 0);
  r.alarm.set(0s);
  ASSERT_TRUE(r.came());
}

// Counts rings with the time of each; a test waits for a count, up to a
// deadline.
class Counted {
public:
  void rang() {
    {
      std::lock_guard lock(mutex_);
      times_.push_back(std::chrono::steady_clock::now());
    }
    changed_.notify_all();
  }
  // Whether `count` rings came within `bound`.
  bool came(std::size_t count, std::chrono::steady_clock::duration bound) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return times_.size() >= count; });
  }
  std::chrono::steady_clock::time_point at(std::size_t ring) {
    std::lock_guard lock(mutex_);
    return times_.at(ring);
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::chrono::steady_clock::time_point> times_;
};

TEST(ThreadAlarm, RingsWhenItsTimeHasComeAndNoSooner) {
  Counted rings;
  ThreadAlarm alarm([&] { rings.rang(); });
  const auto set_at = std::chrono::steady_clock::now();
  alarm.set(50ms);
  ASSERT_TRUE(rings.came(1, 2s)) << "a thread that waits without its time never rings";
  EXPECT_GE(rings.at(0) - set_at, 50ms);
  alarm.stop();
}

TEST(ThreadAlarm, AStoppedAlarmForgetsTheTimeItWasSetFor) {
  Counted rings;
  ThreadAlarm alarm([&] { rings.rang(); });
  alarm.set(100ms);
  alarm.stop();
  EXPECT_FALSE(rings.came(1, 500ms)) << "stopped long before its time, it rang all the same";
}

// A time set while the ring runs is a time to come: the alarm rings again.
TEST(ThreadAlarm, ATimeSetWhileItRingsRingsAgain) {
  Counted rings;
  std::promise<void> ringing;
  std::promise<void> let_go;
  std::shared_future<void> released = let_go.get_future().share();
  std::atomic<bool> first{true};
  ThreadAlarm alarm([&] {
    if (first.exchange(false)) {
      ringing.set_value();
      // Held until the test has set the alarm again; bounded all the same.
      (void)released.wait_for(kBound);
    }
    rings.rang();
  });
  alarm.set(0s);
  ASSERT_EQ(ringing.get_future().wait_for(kBound), std::future_status::ready);
  alarm.set(0s);
  let_go.set_value();
  EXPECT_TRUE(rings.came(2, kBound));
  alarm.stop();
}

TEST(ThreadAlarm, AClosedAlarmRingsNoMore) {
  Rings r;
  r.alarm.close();
  r.alarm.set(0s);
  r.alarm.stop();
  EXPECT_EQ(r.count.load(), 0);
}

}  // namespace
}  // namespace quillet
