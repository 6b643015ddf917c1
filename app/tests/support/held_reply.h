// The core's answer to one call, held back from the app until the test lets
// it through: for what the app shows, or how it orders replies, while it
// waits. A held call is held before the core too, until the test sends it:
// for what the app does while the core has not done it yet.
#pragma once

#include "bridge/call_runner.h"
#include "bridge/pending.h"

#include <functional>
#include <optional>
#include <utility>

namespace quillet::app::testing {

template <class T>
class HeldReply {
public:
  Pending<CallResult<T>> hold(Pending<CallResult<T>> fromCore) {
    fromCore_ = std::move(fromCore);
    return toApp_;
  }
  bool asked() const { return fromCore_.has_value(); }
  bool answered() const { return fromCore_ && fromCore_->isDone(); }
  void letThrough() const { toApp_.complete(fromCore_->value()); }

private:
  std::optional<Pending<CallResult<T>>> fromCore_;
  Pending<CallResult<T>> toApp_;
};

template <class T>
class HeldCall {
public:
  // `call` makes the call to the core once the test sends it.
  Pending<CallResult<T>> hold(std::function<Pending<CallResult<T>>()> call) {
    call_ = std::move(call);
    return toApp_;
  }
  bool asked() const { return static_cast<bool>(call_); }
  void send() { fromCore_ = call_(); }
  bool answered() const { return fromCore_ && fromCore_->isDone(); }
  void letThrough() const { toApp_.complete(fromCore_->value()); }

private:
  std::function<Pending<CallResult<T>>()> call_;
  std::optional<Pending<CallResult<T>>> fromCore_;
  Pending<CallResult<T>> toApp_;
};

}  // namespace quillet::app::testing
