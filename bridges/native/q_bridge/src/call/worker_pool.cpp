/*
 * Runs submitted jobs on threads that loop in serve() without end and share one queue under
 * mutex_. submit() adds at the back and wakes one worker.
 */
#include "call/worker_pool.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace quillet {

WorkerPool& WorkerPool::start(unsigned workers) { return *new WorkerPool(workers); }

WorkerPool::WorkerPool(unsigned workers) {
  const unsigned count = std::max(1u, workers);
  threads_.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // A pool that gets fewer threads than asked for still serves every job.
    try {
      threads_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
      if (threads_.empty()) throw;
      break;
    }
  }
}

void WorkerPool::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  work_waiting_.notify_one();
}

void WorkerPool::serve() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // The predicate covers spurious wake-ups and a job queued before this wait began.
      work_waiting_.wait(lock, [this] { return !queue_.empty(); });
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Run with the mutex released, so a long job holds up neither submit() nor the other workers.
    job();
  }
}

}  // namespace quillet
