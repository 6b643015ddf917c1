#include "bridge/bridge_entry.h"

#include "bridge/reply_ports.h"

#include "q_bridge_content_hash.h"

#include <QCoreApplication>

namespace quillet::app {
namespace {

// What the library returned to call when the application object goes, so
// that it stops posting replies; asked for once per process.
q_bridge_finalizer endOfRuntime = nullptr;

void onApplicationGoing() {
  ReplyPorts::stopDelivery();
  if (endOfRuntime != nullptr) endOfRuntime(nullptr);
}

// The runtime's side of the library's start-up, in the library's order.
void prepare(const BridgeLibrary& library) {
  ReplyPorts::startDelivery();
  library.store_post_object(&ReplyPorts::post);
  // The library uses no function of the host's table; it is kept for the
  // life of the process all the same.
  static const q_bridge_host_function noFunctions[] = {{nullptr, nullptr}};
  static q_bridge_host_api host{Q_BRIDGE_HOST_API_MAJOR, 0, noFunctions};
  (void)library.init_host_api(&host);
  if (endOfRuntime == nullptr) {
    endOfRuntime = library.shutdown_callback();
    qAddPostRoutine(onApplicationGoing);
  }
}

}  // namespace

BridgeEntry& BridgeEntry::instance() {
  static auto* entry = new BridgeEntry;
  return *entry;
}

Task<StartResult> BridgeEntry::init(LibraryPlaces places) {
  Q_ASSERT(QCoreApplication::instance() != nullptr);
  BridgeEntry& entry = instance();
  if (entry.client_) co_return std::unexpected(StartFailure::startedTwice());
  const auto library = BridgeLibrary::load(places, Q_BRIDGE_CONTENT_HASH);
  if (!library) co_return std::unexpected(StartFailure::fromLoad(library.error()));
  prepare(*library);
  entry.client_.emplace(*library);
  const CallResult<void> initialised = co_await executeCoreInitializers();
  if (!initialised) co_return std::unexpected(StartFailure::initAppFailed(initialised.error()));
  co_return StartResult();
}

const BridgeApi* BridgeEntry::api() {
  const BridgeEntry& entry = instance();
  if (entry.installed_ != nullptr) return entry.installed_;
  return entry.client();
}

void BridgeEntry::installApiForTests(const BridgeApi* api) { instance().installed_ = api; }

Pending<CallResult<void>> BridgeEntry::executeCoreInitializers() {
  const BridgeApiImpl* client = instance().client();
  if (client == nullptr) return failedAtOnce<void>(CallFailure::notInitialised());
  return client->bridgeApiInitApp();
}

namespace core {

CallResult<QString> coreVersion() {
  const BridgeApiImpl* client = BridgeEntry::instance().client();
  if (client == nullptr) return std::unexpected(CallFailure::notInitialised());
  return client->bridgeApiCoreVersion();
}

}  // namespace core

}  // namespace quillet::app
