/*
 * Turns each way a start can fail into a kind for the program and a sentence for the user. Load
 * failures keep the loader's own sentence, while a failed init_app gets the call's message behind
 * a fixed opening.
 */
#include "bridge/start_failure.h"

#include "bridge_library.h"

namespace quillet::app {

StartFailure StartFailure::startedTwice() {
  return {Kind::startedTwice, QStringLiteral("the bridge is started already and must not be "
                                             "started twice")};
}

StartFailure StartFailure::fromLoad(const LoadFailure& failure) {
  const auto kind = [&] {
    switch (failure.kind) {
      case LoadFailure::Kind::not_found: return Kind::libraryNotFound;
      case LoadFailure::Kind::not_opened: return Kind::libraryNotOpened;
      case LoadFailure::Kind::export_missing: return Kind::exportMissing;
      // Leaves the switch for the return below it, so that the lambda returns a kind on every
      // path.
      case LoadFailure::Kind::hash_mismatch: break;
    }
    return Kind::contentHashMismatch;
  }();
  return {kind, QString::fromStdString(failure.message)};
}

StartFailure StartFailure::initAppFailed(const CallFailure& failure) {
  return {Kind::initAppFailed,
          QStringLiteral("the core library did not start (init_app): %1").arg(failure.message())};
}

}  // namespace quillet::app
