/*
 * Builds two calls to the core, each pairing an operation's id with the decoder for its result; a
 * wrong id would reach another operation or none.
 */
#include "bridge/bridge_api.h"

#include "bridge/client_codec.h"

namespace quillet::app {
namespace {

// Their ids in bridge.api.
constexpr std::int32_t kCoreVersion = 24;
constexpr std::int32_t kInitApp = 54;

}  // namespace

Pending<CallResult<void>> BridgeApiImpl::bridgeApiInitApp() const {
  return call(CallTask<void>{.id = kInitApp, .success = decodeNothing});
}

CallResult<QString> BridgeApiImpl::bridgeApiCoreVersion() const {
  return callSync(CallTask<QString>{.id = kCoreVersion, .success = decodeText});
}

}  // namespace quillet::app
