#include "call/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <vector>

namespace quillet {
namespace {

constexpr auto kPatience = std::chrono::minutes(1);

TEST(WorkerPool, OneWorkerRunsJobsOneAfterAnotherInQueueOrder) {
  WorkerPool& pool = WorkerPool::start(1);
  ASSERT_EQ(pool.size(), 1u);
  std::vector<int> order;  // touched by the one worker only
  std::promise<void> done;
  for (int i = 0; i < 100; ++i) pool.submit([&order, i] { order.push_back(i); });
  pool.submit([&] { done.set_value(); });
  ASSERT_EQ(done.get_future().wait_for(kPatience), std::future_status::ready);
  std::vector<int> expected(100);
  for (int i = 0; i < 100; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
}

TEST(WorkerPool, NWorkersRunNJobsAtOnce) {
  // Each job waits until all four have started: only four workers get there.
  // Shared, so that jobs stuck on a failure touch nothing that has gone.
  struct Meeting {
    std::latch all_started{4};
    std::atomic<int> passed{0};
    std::promise<void> all_passed;
  };
  WorkerPool& pool = WorkerPool::start(4);
  ASSERT_EQ(pool.size(), 4u);
  auto meeting = std::make_shared<Meeting>();
  auto all_passed = meeting->all_passed.get_future();
  for (int i = 0; i < 4; ++i)
    pool.submit([meeting] {
      meeting->all_started.arrive_and_wait();
      if (++meeting->passed == 4) meeting->all_passed.set_value();
    });
  EXPECT_EQ(all_passed.wait_for(kPatience), std::future_status::ready);
}

TEST(WorkerPool, AskingForNoWorkersGivesOne) {
  WorkerPool& pool = WorkerPool::start(0);
  EXPECT_EQ(pool.size(), 1u);
  std::promise<void> ran;
  pool.submit([&] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(kPatience), std::future_status::ready);
}

}  // namespace
}  // namespace quillet
