#include "platform/alarm.h"

#include <system_error>
#include <utility>

namespace quillet {

ThreadAlarm::ThreadAlarm(std::function<void()> ring) : ring_(std::move(ring)) {}

ThreadAlarm::~ThreadAlarm() { close(); }

void ThreadAlarm::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  stop();
}

void ThreadAlarm::set(std::chrono::steady_clock::duration delay) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    const auto at = std::chrono::steady_clock::now() + delay;
    if (!due_ || at < *due_) due_ = at;
    if (!thread_.joinable() && !stopping_) start_thread();
  }
  changed_.notify_all();
}

void ThreadAlarm::stop() {
  std::thread ending;
  {
    std::lock_guard lock(mutex_);
    due_.reset();
    if (!thread_.joinable()) return;
    stopping_ = true;
    ending = std::move(thread_);
  }
  changed_.notify_all();
  ending.join();
  std::lock_guard lock(mutex_);
  stopping_ = false;
  // Set while the thread was ending: it rings all the same.
  if (due_ && !closed_) start_thread();
}

void ThreadAlarm::start_thread() {
  try {
    thread_ = std::thread([this] { serve(); });
  } catch (const std::system_error&) {
    // No thread to be had: the ring is left to the next call, which keeps
    // what waits before anything else.
    due_.reset();
  }
}

void ThreadAlarm::serve() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!due_) {
      changed_.wait(lock);
    } else if (std::chrono::steady_clock::now() < *due_) {
      changed_.wait_until(lock, *due_);
    } else {
      due_.reset();
      lock.unlock();
      try {
        ring_();
      } catch (...) {
        // Nothing may leave the thread; what the ring left undone waits for
        // the next call, as it would without an alarm.
      }
      lock.lock();
    }
  }
}

}  // namespace quillet
