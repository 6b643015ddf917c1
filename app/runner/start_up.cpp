/*
 * Runs start-up as a coroutine that can suspend while the bridge and the data directory are set
 * up, so the window must outlive it.
 */
#include "start_up.h"

#include "bridge/bridge_entry.h"
#include "core/data_directory.h"
#include "screens/root/quillet_app.h"

#include <QLoggingCategory>

namespace quillet::app::runner {

namespace {

Q_LOGGING_CATEGORY(startLog, "quillet.start")

}  // namespace

Task<> startUp(HostWindow* window, QStringList arguments, LibraryPlaces places) {
  Q_UNUSED(arguments);
  const StartResult started = co_await BridgeEntry::init(std::move(places));
  if (!started) {
    window->showStartFailure(started.error().message());
    co_return;
  }
  // The version is only logged; failing to get it does not stop start-up.
  const auto version = core::coreVersion();
  qCDebug(startLog).noquote() << QStringLiteral("bridge ok — ") + (version ? *version : version.error().message());
  // Awaited before the UI is built, because the root takes the resulting sentence.
  const std::optional<QString> startUpSentence = co_await setDefaultDataDirectory();
  window->embed(new QuilletApp(startUpSentence));
}

}  // namespace quillet::app::runner
