// Starts the bridge as the app does, in a process of its own, for what a test
// process cannot show about itself:
//   bridge_probe start      starts it from the folder it was started in and
//                           prints the core's version, or the start-up
//                           failure's sentence on stderr (exit 1);
//   bridge_probe quit       starts it, sends calls of every ending and quits
//                           at once, with their replies on the way.
#include "bridge/bridge_entry.h"
#include "bridge/bridged_enums.h"
#include "bridge/client_codec.h"
#include "bridge/operation_ids.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace quillet::app;
using quillet::WireSerializer;

// An id no operation has.
constexpr std::int32_t kNoSuchOperation = 127;

void sendCallsOfEveryEnding(QObject* context) {
  const auto session = [](WireSerializer& out) { encodeU32(out, 999); };
  for (int i = 0; i < 50; ++i) {
    BridgeEntry::call(CallTask<std::optional<quint32>>{
                          .id = operation::conversationOpen, .success = decodeOptionalU32})
        .then(context, [](const auto&) {});
    BridgeEntry::call(CallTask<VaultState>{
                          .id = operation::vaultState, .success = decodeVaultState, .failure = decodeApiErrorFailure})
        .then(context, [](const auto&) {});
    BridgeEntry::call(CallTask<void>{.id = operation::closeSession,
                                     .arguments = session,
                                     .success = decodeNothing,
                                     .failure = decodeApiErrorFailure})
        .then(context, [](const auto&) {});
    BridgeEntry::call(CallTask<void>{.id = kNoSuchOperation, .success = decodeNothing})
        .then(context, [](const auto&) {});
  }
}

Task<> run(QCoreApplication* app, QString mode) {
  const StartResult started = co_await BridgeEntry::init();
  if (!started) {
    QTextStream(stderr) << started.error().message() << '\n';
    app->exit(1);
    co_return;
  }
  if (mode == u"quit") {
    sendCallsOfEveryEnding(app);
    app->exit(0);
    co_return;
  }
  const auto version = core::coreVersion();
  QTextStream(stdout) << "started: " << (version ? *version : version.error().message()) << '\n';
  app->exit(version ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() != 2 || (arguments[1] != u"start" && arguments[1] != u"quit")) {
    std::fputs("usage: bridge_probe start|quit\n", stderr);
    return 2;
  }
  // From the event loop, so that an early end finds it running.
  QMetaObject::invokeMethod(
      &app, [&app, mode = arguments[1]] { run(&app, mode).detach(); }, Qt::QueuedConnection);
  return app.exec();
}
