// The UI's one door to the core library. The program's entry point starts it
// first thing and awaits it before anything else runs:
//
//   auto started = co_await BridgeEntry::init();
//   if (!started) … show started.error().message() and end …
//
// Start-up finds and opens the library, refuses one built from another
// interface description before anything of it runs, binds every export,
// hands it the function through which its replies reach the UI thread, has
// it stop posting when the application object goes, and runs the core's own
// set-up (init_app). From then on every operation goes through the client it
// holds; before that, a call fails at once and nothing is sent.
//
// The operations themselves are the functions of api.h, each through the
// BridgeApi that api() gives: the client, or what a UI test installed in its
// place (installApiForTests, with a ForwardingBridgeApi that keeps what was
// sent).
#pragma once

#include "bridge/bridge_api.h"
#include "bridge/call_runner.h"
#include "bridge/start_failure.h"
#include "bridge/task.h"

#include "bridge_library.h"

#include <QString>

#include <expected>
#include <optional>
#include <utility>

namespace quillet::app {

using StartResult = std::expected<void, StartFailure>;

class BridgeEntry {
public:
  // The one entry of the process, never freed.
  static BridgeEntry& instance();

  // Starts the bridge, looking for the library in `places`. The application
  // object must exist; runs on the UI thread.
  static Task<StartResult> init(LibraryPlaces places = LibraryPlaces::standard());

  // The client; null until start-up has opened and checked the library.
  const BridgeApiImpl* client() const { return client_ ? &*client_ : nullptr; }

  // Where the operations of api.h go: what a test installed, else the
  // client; null before start-up with nothing installed.
  static const BridgeApi* api();
  // For the UI's tests: every operation goes to `api` from now on (which
  // must outlive its use), or to the client again with null. UI thread only.
  static void installApiForTests(const BridgeApi* api);

  // The core's one-time set-up, init_app; start-up awaits it.
  static Pending<CallResult<void>> executeCoreInitializers();

  // An operation's call; before start-up it fails at once, nothing sent.
  template <class T>
  static Pending<CallResult<T>> call(CallTask<T> task) {
    const BridgeApiImpl* client = instance().client();
    if (client == nullptr) return failedAtOnce<T>(CallFailure::notInitialised());
    return client->call(std::move(task));
  }

private:
  BridgeEntry() = default;

  std::optional<BridgeApiImpl> client_;
  const BridgeApi* installed_ = nullptr;
};

namespace core {

// The core's name, version, build date and commit, answered on the calling
// thread; before start-up it fails at once.
CallResult<QString> coreVersion();

}  // namespace core

}  // namespace quillet::app
