// The window while the passphrase form creates a vault through the built
// library: the core derives the key in its own threads, so the UI thread
// keeps turning. The figure is the longest wait between two turns of the
// UI thread's event loop (a 0 ms timer that re-arms itself) from the press
// of the button until the form is idle again, the app-wide state read once more;
// the create itself is timed beside it. Each round makes its vault in a
// fresh data directory. Goal: no wait over 50 ms.
#include "offscreen_main.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "core/session_state/ground.h"
#include "lookup_app_localizations.h"
#include "widgets/bits/q_button.h"
#include "widgets/vault_forms/vault_key_form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using namespace quillet::app;
using Clock = std::chrono::steady_clock;

template <class T>
void waitFor(const T& isDone) {
  while (!isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool startBridge(const QString& home) {
  static const bool started = [&] {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "LOCALAPPDATA", "USERPROFILE"})
      qputenv(name, home.toLocal8Bit());
    auto start = BridgeEntry::init();
    waitFor([&] { return start.isDone(); });
    return start.result().has_value();
  }();
  return started;
}

bool aFreshDataDirectory(const QString& path) {
  const auto set = api::setDataDir(path);
  waitFor([&] { return set.isDone(); });
  return set.value().has_value();
}

void BM_CreateTheVault(benchmark::State& state) {
  QTemporaryDir home;
  if (!home.isValid() || !startBridge(home.path())) {
    state.SkipWithError("the bridge did not start");
    return;
  }
  const quillet::AppLocalizations english = *quillet::lookupAppLocalizations(QLocale(QStringLiteral("en")));
  double longestMs = 0;
  double createMs = 0;
  for (auto _ : state) {
    QTemporaryDir data;
    if (!aFreshDataDirectory(data.filePath(QStringLiteral("Quillet")))) {
      state.SkipWithError("no data directory");
      return;
    }
    Ground ground;
    VaultKeyForm form(english, ground, VaultKeyForm::Mode::creating, {});
    const QList<QLineEdit*> fields = form.findChildren<QLineEdit*>();
    for (QLineEdit* field : fields) field->setText(QStringLiteral("a passphrase of some length"));

    Clock::time_point last = Clock::now();
    double longest = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
      const Clock::time_point now = Clock::now();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    });
    const Clock::time_point pressed = Clock::now();
    turn.start();
    last = pressed;
    form.findChild<QButton*>(QStringLiteral("passphrase-go"))->click();
    waitFor([&] { return !form.isBusy(); });
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    turn.stop();
    if (form.trouble()) {
      state.SkipWithError(qPrintable(*form.trouble()));
      return;
    }
    state.SetIterationTime(took / 1000);
    longestMs = std::max(longestMs, longest);
    createMs = std::max(createMs, took);
  }
  state.counters["longest_ui_wait_ms"] = longestMs;
  state.counters["slowest_create_ms"] = createMs;
}
BENCHMARK(BM_CreateTheVault)->Name("vault_key_form_create")->UseManualTime()->Iterations(5)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
