// WorkerPool: a fixed set of threads that take jobs from one first-in,
// first-out queue; an idle worker takes the oldest job. A pool is started once
// and never stopped or destroyed: its threads stay joinable until the process
// ends, and destroying a joinable thread would end the process at exit, so a
// pool lives on the heap for good.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet {

class WorkerPool {
public:
  using Job = std::move_only_function<void()>;

  // Starts max(1, workers) threads (fewer when the system gives fewer, but at
  // least one, else std::system_error). A job must not let an exception out.
  static WorkerPool& start(unsigned workers);

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(Job job);
  unsigned size() const { return static_cast<unsigned>(threads_.size()); }

private:
  explicit WorkerPool(unsigned workers);
  ~WorkerPool() = default;
  void serve();

  std::mutex mutex_;
  std::condition_variable work_waiting_;
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
};

}  // namespace quillet
