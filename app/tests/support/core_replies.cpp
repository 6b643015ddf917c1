/*
 * Holds the one time limit that the waiting templates take by default, and words their failures.
 * The limit is read anew at each wait, so shortening it affects waits begun afterwards.
 */
#include "support/core_replies.h"

#include <algorithm>

namespace quillet::app::testing {

namespace {
int theCoreWait = coreWaitMs;
}  // namespace

int coreWait() { return theCoreWait; }

// Caps at coreWaitMs: 5000 gives 5000, 90000 gives 60000. Passing coreWaitMs restores the full
// wait.
void shortenTheCoreWait(int milliseconds) { theCoreWait = std::min(milliseconds, coreWaitMs); }

// Whole seconds, rounded down: 60000 gives "60 s", 1500 gives "1 s".
QByteArray waitedFor(int milliseconds) { return QByteArray::number(milliseconds / 1000) + " s"; }

// Only records the failure; the AWAIT macros do the returning from the test function.
void failWaiting(const char* what, const QByteArray& came, const char* file, int line) {
  const QByteArray said = "waited " + waitedFor() + " for " + what + "; " + came;
  QTest::qFail(said.constData(), file, line);
}

QString describe(const CallFailure& failure) {
  using Kind = CallFailure::Kind;
  const auto name = [](Kind kind) {
    switch (kind) {
      case Kind::apiError: return "apiError";
      case Kind::rangeError: return "rangeError";
      case Kind::formatError: return "formatError";
      case Kind::notImplemented: return "notImplemented";
      case Kind::noFailureDecoder: return "noFailureDecoder";
      case Kind::closeStream: return "closeStream";
      case Kind::bridgePanic: return "bridgePanic";
      case Kind::unsupportedMessage: return "unsupportedMessage";
      case Kind::notInitialised: return "notInitialised";
      case Kind::callTooLarge: return "callTooLarge";
      case Kind::noBuffer: return "noBuffer";
    }
    // Reached only by a value that matches no case above.
    return "?";
  };
  return QString::fromLatin1(name(failure.kind())) + QStringLiteral(": ") + failure.message();
}

}  // namespace quillet::app::testing
