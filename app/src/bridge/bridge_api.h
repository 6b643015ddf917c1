// The client of the core: once start-up has opened and checked the library,
// every operation reaches it through this one object, which holds the
// library's bound exports and the call runner (which keeps nothing).
#pragma once

#include "bridge/call_runner.h"

#include "bridge_library.h"

#include <QString>

#include <utility>

namespace quillet::app {

class BridgeApiImpl {
public:
  explicit BridgeApiImpl(const BridgeLibrary& library) : wire_(library) {}

  // An operation by the one template of a call.
  template <class T>
  Pending<CallResult<T>> call(CallTask<T> task) const {
    return runner_.run(wire_, std::move(task));
  }
  template <class T>
  CallResult<T> callSync(const CallTask<T>& task) const {
    return runner_.runSync(wire_, task);
  }

  // The core's one-time set-up (init_app): no value, no error type.
  Pending<CallResult<void>> bridgeApiInitApp() const;
  // The core's name, version, build date and commit (core_version), answered
  // on the calling thread.
  CallResult<QString> bridgeApiCoreVersion() const;

  // The library's exports, for tests that call it raw.
  const BridgeLibrary& wire() const { return wire_; }

private:
  CallRunner runner_;
  BridgeLibrary wire_;
};

}  // namespace quillet::app
