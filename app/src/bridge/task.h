// Task: a coroutine that runs on the UI thread and waits for the core with
// co_await, so a flow of several calls reads in the order it happens instead
// of as nested callbacks.
//
//   Task<> Ground::refresh() {
//     auto home = co_await api::homeSnapshot();   // the UI thread runs on meanwhile
//     if (!home) co_return …;
//     …
//   }
//
// The rules that keep it safe:
// - A member coroutine of a QObject, or a coroutine whose first parameter is a
//   QObject (by reference or pointer), belongs to that object. When a result
//   arrives after the object was deleted, the coroutine is abandoned: it is
//   never resumed, and its frame — with every coroutine that was waiting for
//   it — is destroyed. Nothing after a co_await runs for an object that is gone.
// - A Task starts at once and runs up to its first wait. Whoever receives it
//   either waits for it (co_await) or lets it go with detach(); a Task dropped
//   while it still waits goes on alone and frees itself at its end. When the
//   coroutine that waited for it is destroyed, it likewise goes on alone.
// - Parameters are taken by value: a reference would outlive what it names
//   once the coroutine waits. Lambdas are not coroutines here (their captures
//   die with the closure), and co_await stands in a statement of its own.
#pragma once

#include "bridge/pending.h"

#include <QObject>
#include <QPointer>

#include <cassert>
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace quillet::app {

template <class T = void>
class Task;

namespace task_detail {

// What every coroutine frame keeps about itself and about who waits for it.
class PromiseBase {
public:
  PromiseBase() = default;
  template <class Self, class... Rest>
    requires std::derived_from<Self, QObject>
  explicit PromiseBase(Self& self, Rest&...) : guard_(&self), guarded_(true) {}
  template <class Self, class... Rest>
    requires std::derived_from<Self, QObject>
  explicit PromiseBase(Self* self, Rest&...) : guard_(self), guarded_(true) {}
  template <class... Any>
  explicit PromiseBase(Any&...) {}

  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { std::terminate(); }

  bool contextLives() const { return !guarded_ || !guard_.isNull(); }

  // A result this frame waited for has arrived: go on, or give the whole
  // chain of waiting coroutines up when the object it belongs to is gone.
  void resumeOrAbandon();
  // Marks this frame and every coroutine waiting for it as given up, and
  // frees them when nobody outside the chain holds the outermost one.
  void abandon();

  // Expires when the frame is destroyed, so a late result never touches it.
  std::weak_ptr<const int> lifeToken() const { return life_; }

  void bindFrame(std::coroutine_handle<> frame) { frame_ = frame; }
  void setWaiter(std::coroutine_handle<> continuation, PromiseBase* parent) {
    continuation_ = continuation;
    parent_ = parent;
  }
  // The Task that owned the frame is gone while the frame still runs.
  void detach() {
    detached_ = true;
    continuation_ = {};
    parent_ = nullptr;
  }

  bool detached() const { return detached_; }
  bool abandoned() const { return abandoned_; }
  std::coroutine_handle<> continuation() const { return continuation_; }
  PromiseBase* parent() const { return parent_; }
  std::coroutine_handle<> frame() const { return frame_; }

private:
  QPointer<const QObject> guard_;
  bool guarded_ = false;
  bool detached_ = false;
  bool abandoned_ = false;
  std::coroutine_handle<> frame_;
  std::coroutine_handle<> continuation_;
  PromiseBase* parent_ = nullptr;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// At its end a frame hands over to the coroutine that waited for it, if that
// one's object still lives; a detached frame frees itself.
struct FinalStep {
  bool await_ready() noexcept { return false; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
    PromiseBase& promise = frame.promise();
    if (promise.detached()) {
      frame.destroy();
      return std::noop_coroutine();
    }
    if (!promise.continuation()) return std::noop_coroutine();
    PromiseBase* parent = promise.parent();
    if (parent->contextLives()) return promise.continuation();
    // Destroying the waiting chain may destroy this frame too: touch nothing after.
    parent->abandon();
    return std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class T>
class Promise : public PromiseBase {
public:
  using PromiseBase::PromiseBase;
  Task<T> get_return_object();
  FinalStep final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& value) {
    result_.emplace(std::forward<U>(value));
  }
  T takeResult() { return std::move(*result_); }
  const T& result() const { return *result_; }

private:
  std::optional<T> result_;
};

template <>
class Promise<void> : public PromiseBase {
public:
  using PromiseBase::PromiseBase;
  Task<void> get_return_object();
  FinalStep final_suspend() noexcept { return {}; }
  void return_void() {}
  void takeResult() {}
};

template <class T>
struct PendingAwaiter {
  Pending<T> pending;

  bool await_ready() const noexcept { return pending.isDone(); }
  template <class Promise>
    requires std::derived_from<Promise, PromiseBase>
  void await_suspend(std::coroutine_handle<Promise> frame) {
    PromiseBase* promise = &frame.promise();
    pending.whenDone([promise, life = promise->lifeToken()] {
      if (life.expired()) return;
      promise->resumeOrAbandon();
    });
  }
  T await_resume() const { return pending.value(); }
};

}  // namespace task_detail

template <class T>
class [[nodiscard]] Task {
public:
  using promise_type = task_detail::Promise<T>;

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
  Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      release();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  ~Task() { release(); }

  // Lets the coroutine run on alone; it frees itself at its end.
  void detach() && { release(); }

  // For code outside coroutines, tests above all.
  bool isDone() const { return frame_ && frame_.done(); }
  bool isAbandoned() const { return frame_ && frame_.promise().abandoned(); }
  decltype(auto) result() const
    requires(!std::is_void_v<T>)
  {
    assert(isDone());
    return frame_.promise().result();
  }

  // Waiting for it from another Task.
  bool await_ready() const noexcept { return frame_.done(); }
  template <class Promise>
    requires std::derived_from<Promise, task_detail::PromiseBase>
  void await_suspend(std::coroutine_handle<Promise> waiter) {
    frame_.promise().setWaiter(waiter, &waiter.promise());
  }
  T await_resume() { return frame_.promise().takeResult(); }

private:
  void release() {
    if (!frame_) return;
    auto frame = std::exchange(frame_, {});
    if (frame.done() || frame.promise().abandoned()) {
      frame.destroy();
    } else {
      frame.promise().detach();
    }
  }

  std::coroutine_handle<promise_type> frame_;
};

template <class T>
Task<T> task_detail::Promise<T>::get_return_object() {
  auto frame = std::coroutine_handle<Promise<T>>::from_promise(*this);
  bindFrame(frame);
  return Task<T>(frame);
}

inline Task<void> task_detail::Promise<void>::get_return_object() {
  auto frame = std::coroutine_handle<Promise<void>>::from_promise(*this);
  bindFrame(frame);
  return Task<void>(frame);
}

template <class T>
task_detail::PendingAwaiter<T> operator co_await(Pending<T> pending) {
  return {std::move(pending)};
}

}  // namespace quillet::app
