// The alarm's thread: a ring once its time has come, the sooner of two times,
// nothing once stopped or closed. Every wait is bounded and ends with the
// ring; none sleeps.
#include "platform/alarm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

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

TEST(ThreadAlarm, AClosedAlarmRingsNoMore) {
  Rings r;
  r.alarm.close();
  r.alarm.set(0s);
  r.alarm.stop();
  EXPECT_EQ(r.count.load(), 0);
}

}  // namespace
}  // namespace quillet
