// Pending: a result that arrives later, once, on the UI thread — what every
// call of the core answers with, and what work done off the UI thread hands
// back. Whoever waits names a context object; a waiter whose object is gone
// by the time the result arrives does not run. A coroutine waits for it with
// co_await (task.h).
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillet::app {

template <class T>
class Pending {
public:
  Pending() : state_(std::make_shared<State>()) {}

  // A result that is there already, for a call refused before it was sent.
  static Pending done(T value) {
    Pending pending;
    pending.complete(std::move(value));
    return pending;
  }

  bool isDone() const { return state_->value.has_value(); }
  // Only once done.
  const T& value() const {
    assert(isDone());
    return *state_->value;
  }

  // Hands the result to every waiter, in the order they began waiting. Once
  // only, on the UI thread.
  void complete(T value) const {
    assert(!isDone());
    state_->value.emplace(std::move(value));
    auto waiters = std::move(state_->waiters);
    state_->waiters.clear();
    for (auto& waiter : waiters) waiter();
  }

  // Runs `onResult(const T&)` on the UI thread once the result is there, if
  // `context` still lives then. A result already there is handed over from the
  // event loop, never from inside this call, so a waiter never runs before
  // its caller has finished setting up.
  template <class OnResult>
  void then(const QObject* context, OnResult onResult) const {
    QPointer<const QObject> guard(context);
    auto run = [state = state_, guard, onResult = std::move(onResult)]() mutable {
      if (guard) onResult(*state->value);
    };
    if (isDone()) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(run), Qt::QueuedConnection);
    } else {
      state_->waiters.push_back(std::move(run));
    }
  }

  // For awaiting (task.h): `resume` runs when the result arrives.
  void whenDone(std::function<void()> resume) const {
    assert(!isDone());
    state_->waiters.push_back(std::move(resume));
  }

private:
  struct State {
    std::optional<T> value;
    std::vector<std::function<void()>> waiters;
  };
  std::shared_ptr<State> state_;
};

}  // namespace quillet::app
