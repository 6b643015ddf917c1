// What every call of the core goes through once start-up has opened and
// checked the library: its bound exports and the call runner, which keeps
// nothing. The client's methods (BridgeApiImpl, generated with the
// operations) are built on it.
#pragma once

#include "bridge/call_runner.h"

#include "bridge_library.h"

#include <utility>

namespace quillet::app {

class LibraryClient {
public:
  explicit LibraryClient(const BridgeLibrary& library) : wire_(library) {}

  // An operation by the one template of a call.
  template <class T>
  Pending<CallResult<T>> call(CallTask<T> task) const {
    return runner_.run(wire_, std::move(task));
  }
  // The one operation answered on the calling thread.
  template <class T>
  CallResult<T> callSync(const CallTask<T>& task) const {
    return runner_.runSync(wire_, task);
  }

  // The library's exports, for tests that call it raw.
  const BridgeLibrary& wire() const { return wire_; }

private:
  CallRunner runner_;
  BridgeLibrary wire_;
};

}  // namespace quillet::app
