// The workspace while a long document is scanned again: the core scans in its
// own threads, so the scan band shows its progress at once and the UI thread
// keeps turning. Over a generated text of 4 MiB opened through the built
// library, each round presses the acts bar's Rescan and measures the time
// from the press until the band shows its progress, and the longest wait
// between two turns of the UI thread's event loop (a 0 ms timer that re-arms
// itself) until the bar is idle again and the document read once more; the
// whole rescan is timed beside them, with the UI thread's CPU time over it.
// Goal: under 100 ms each for the first two.
#include "offscreen_main.h"
#include "thread_cpu.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "lookup_app_localizations.h"
#include "screens/workspace_bands/acts_bar.h"
#include "screens/workspace_bands/scan_band.h"
#include "widgets/bits/q_button.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace {

using namespace quillet::app;
using Clock = std::chrono::steady_clock;

template <class T>
void waitFor(const T& isDone) {
  while (!isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <class T>
std::optional<T> valueOf(const Pending<CallResult<T>>& pending) {
  waitFor([&] { return pending.isDone(); });
  if (!pending.value()) {
    qWarning("%s", qPrintable(pending.value().error().message()));
    return std::nullopt;
  }
  if constexpr (std::is_void_v<T>) {
    return true;
  } else {
    return *pending.value();
  }
}

bool startBridge(const QString& home) {
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "LOCALAPPDATA", "USERPROFILE"})
    qputenv(name, home.toLocal8Bit());
  auto start = BridgeEntry::init();
  waitFor([&] { return start.isDone(); });
  if (!start.result().has_value()) return false;
  const auto set = api::setDataDir(home + QStringLiteral("/Quillet"));
  waitFor([&] { return set.isDone(); });
  return set.value().has_value();
}

// Lines of plain words of just under `bytes` UTF-8 bytes (the core reads no
// more than 4 MiB), with an address, an account
// number and a pair of names every few lines, as a long letter has.
std::string aLongLetter(std::size_t bytes) {
  static const char* words[] = {"the", "board", "agreed", "that", "all", "invoices", "for", "next", "quarter",
                                "will", "be", "sent", "by", "post", "and", "reviewed", "before", "payment"};
  std::string text;
  text.reserve(bytes + 200);
  std::size_t word = 0;
  std::size_t line = 0;
  while (text.size() + 200 < bytes) {
    if (line % 8 == 0) {
      text += "Anna Schneider wrote to anna.schneider@example.com about IBAN DE89 3704 0044 0532 0130 00.\n";
    } else {
      for (int i = 0; i < 12; ++i) {
        text += words[word++ % std::size(words)];
        text += ' ';
      }
      text += '\n';
    }
    ++line;
  }
  return text;
}

void BM_RescanALongDocument(benchmark::State& state) {
  QTemporaryDir home;
  if (!home.isValid() || !startBridge(home.path())) {
    state.SkipWithError("the bridge did not start");
    return;
  }
  const auto session = valueOf(api::openSession(std::nullopt, QStringLiteral("en")));
  const std::string text = aLongLetter(static_cast<std::size_t>(state.range(0)) << 20);
  if (!session || !valueOf(api::importDocument(*session, QStringLiteral("long.txt"),
                                               QByteArray::fromStdString(text), DocumentKind::txt))) {
    state.SkipWithError("the document was not imported");
    return;
  }
  Workbench workbench(QStringLiteral("en"), std::nullopt, *session);
  {
    auto read = workbench.readTheScanThatArrivedWithIt();
    waitFor([&] { return read.isDone(); });
  }
  const quillet::AppLocalizations english = *quillet::lookupAppLocalizations(QLocale(QStringLiteral("en")));
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  Ground ground;
  {
    auto read = ground.refresh();
    waitFor([&] { return read.isDone(); });
  }
  auto* band = new Band(english, ground, workbench, {});
  bool said = false;
  auto* bar = new ActsBar(english, workbench, {}, [&](std::optional<QString>) { said = true; });
  column->addWidget(band);
  column->addWidget(bar);
  window.resize(1200, 300);
  window.show();
  QCoreApplication::processEvents();
  auto* progress = band->findChild<QProgressBar*>();
  auto* rescan = bar->findChild<QButton*>(QStringLiteral("acts-rescan"));

  double longestMs = 0;
  double toProgressMs = 0;
  double rescanMs = 0;
  double uiCpuMs = 0;
  for (auto _ : state) {
    said = false;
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
    const double cpuFrom = threadCpuMs();
    rescan->click();
    waitFor([&] { return progress->isVisible(); });
    const double toProgress = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    waitFor([&] { return said; });
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    const double uiCpu = threadCpuMs() - cpuFrom;
    turn.stop();
    if (workbench.trouble()) {
      state.SkipWithError(qPrintable(*workbench.trouble()));
      return;
    }
    state.SetIterationTime(took / 1000);
    longestMs = std::max(longestMs, longest);
    toProgressMs = std::max(toProgressMs, toProgress);
    rescanMs = std::max(rescanMs, took);
    uiCpuMs = std::max(uiCpuMs, uiCpu);
  }
  state.counters["longest_ui_wait_ms"] = longestMs;
  state.counters["slowest_to_progress_ms"] = toProgressMs;
  state.counters["slowest_rescan_ms"] = rescanMs;
  state.counters["ui_cpu_ms"] = uiCpuMs;
}
BENCHMARK(BM_RescanALongDocument)
    ->Name("rescan_band")
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
