// The core's one timer: a ring at a time to come, on a thread of its own,
// for work that must not wait for the next call (an answer's keeping that
// the gap between two keeps held back). Everything else in the core still
// compares the time when a call comes.
//
// The ring runs on the alarm's thread and may take the store lock, so
// nothing that holds the store lock may stop the alarm or destroy it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace quillet {

class Alarm {
public:
  virtual ~Alarm() = default;
  // Rings once, `delay` from now, unless it is set to ring sooner already.
  virtual void set(std::chrono::steady_clock::duration delay) = 0;
  // Lets go of a ring to come and waits for one under way to end. A later
  // set rings again.
  virtual void stop() = 0;
  // Stops for good: later sets ring no more.
  virtual void close() = 0;
};

// Rings on a thread that starts with the first set and ends with stop; the
// alarm closes when it is destroyed.
class ThreadAlarm final : public Alarm {
public:
  explicit ThreadAlarm(std::function<void()> ring);
  ThreadAlarm(const ThreadAlarm&) = delete;
  ThreadAlarm& operator=(const ThreadAlarm&) = delete;
  ~ThreadAlarm() override;

  void set(std::chrono::steady_clock::duration delay) override;
  void stop() override;
  void close() override;

private:
  void serve();
  // With mutex_ held.
  void start_thread();

  std::function<void()> ring_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::chrono::steady_clock::time_point> due_;
  bool stopping_ = false;
  bool closed_ = false;
  std::thread thread_;
};

}  // namespace quillet
