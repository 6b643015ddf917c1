// The core's answer to one call, held back from the app until the test lets
// it through: for what the app shows, or how it orders replies, while it
// waits.
#pragma once

#include "bridge/call_runner.h"
#include "bridge/pending.h"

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
  bool answered() const { return fromCore_ && fromCore_->isDone(); }
  void letThrough() const { toApp_.complete(fromCore_->value()); }

private:
  std::optional<Pending<CallResult<T>>> fromCore_;
  Pending<CallResult<T>> toApp_;
};

}  // namespace quillet::app::testing
