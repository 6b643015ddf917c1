// "Protect all" on long documents, as a user presses it: from the press
// until the run has read the document for the last time, on the built core
// library. Twice over: in the review panel alone, shown and following the
// Workbench; and in the whole window (the shell with the real workspace,
// every part of it following the Workbench, the review panel open). The
// texts (bench_texts.h): dense German and English business lines, 1 MiB and
// 4 MiB; and a 4 MiB text of plain prose with 200 waiting words in it.
//
// Counters: the words waiting before, the snapshots read during the run, the
// words still waiting after it, the longest stretch the UI thread did not
// get to a 1 ms timer, the CPU time of the UI thread and of the whole process
// (every thread, the core's too) over the run, and the machine's load at the
// press; in the panel alone also how long building the panel took, and the
// longest and the whole time the panel spent following the Workbench's
// notifications during the run. Goals, at the load of the moment: the dense
// 1 MiB under 10 s and 4 MiB under 40 s; the 200 words under 1 s; the
// longest UI wait under 100 ms.
//
// Run with BRIDGE_LIBRARY_DIR set to the folder of the built libq_bridge.so.
#include "bench_texts.h"
#include "bench_window.h"
#include "offscreen_main.h"
#include "thread_cpu.h"

#include "bridge/api.h"
#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "screens/review/review_panel.h"
#include "widgets/bits/q_button.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

using namespace quillet::app;
using namespace bench_texts;
using namespace bench_window;

bool theCoreIsReady() {
  static QTemporaryDir home;
  return home.isValid() && aFreshHome(home.path());
}

// Presses the button and measures the run until its last reading.
void measureTheRun(benchmark::State& state, Workbench& workbench, QButton& press) {
  state.counters["waiting"] = static_cast<double>(workbench.suggested().size());
  // What the run reads: every snapshot of a new revision that lands.
  int snapshots = 0;
  const auto counting = QObject::connect(&workbench, &Workbench::snapshotChanged, [&] {
    if (workbench.answeringEach()) ++snapshots;
  });
  QElapsedTimer sinceTick;
  qint64 longestNs = 0;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(1);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
    sinceTick.restart();
  });

  state.counters["load"] = loadNow();
  QElapsedTimer running;
  running.start();
  sinceTick.start();
  ticks.start();
  const double uiCpuFrom = threadCpuMs();
  const double cpuFrom = processCpuMs();
  press.click();
  while (workbench.answeringEach()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double uiCpuMs = threadCpuMs() - uiCpuFrom;
  const double cpuMs = processCpuMs() - cpuFrom;
  ticks.stop();
  state.SetIterationTime(static_cast<double>(running.nsecsElapsed()) / 1e9);
  QObject::disconnect(counting);

  state.counters["left"] = static_cast<double>(workbench.suggested().size());
  state.counters["snapshots"] = snapshots;
  state.counters["longestUiWaitMs"] = static_cast<double>(longestNs) / 1e6;
  state.counters["uiCpuMs"] = uiCpuMs;
  state.counters["processCpuMs"] = cpuMs;
}

void inThePanel(benchmark::State& state, const QString& text) {
  for (auto _ : state) {
    if (!theCoreIsReady()) return state.SkipWithError("the core did not start");
    const auto session = valueOf(api::openSession(std::nullopt, QStringLiteral("de")));
    if (!session) return state.SkipWithError("openSession failed");
    if (!valueOf(api::importDocument(*session, QStringLiteral("export.txt"), text.toUtf8(), DocumentKind::txt)))
      return state.SkipWithError("importDocument failed");
    Workbench workbench(QStringLiteral("de"), std::nullopt, *session);
    auto read = workbench.readTheScanThatArrivedWithIt();
    waitFor([&] { return read.isDone(); });

    // Started just before the panel follows a notification, read just after.
    QElapsedTimer following;
    bool inRun = false;
    qint64 followedLongestNs = 0;
    qint64 followedNs = 0;
    for (auto notice : {&Workbench::changed, &Workbench::waitingCounted}) {
      QObject::connect(&workbench, notice, [&] { following.start(); });
    }

    QElapsedTimer building;
    building.start();
    QWidget window;
    auto* fill = new QVBoxLayout(&window);
    auto* panel = new ReviewPanel(sentences::current(), workbench, 360, &window);
    fill->addWidget(panel);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    state.counters["panelBuildMs"] = static_cast<double>(building.nsecsElapsed()) / 1e6;

    for (auto notice : {&Workbench::changed, &Workbench::waitingCounted}) {
      QObject::connect(&workbench, notice, &window, [&] {
        if (!inRun) return;
        const qint64 took = following.nsecsElapsed();
        followedLongestNs = std::max(followedLongestNs, took);
        followedNs += took;
      });
    }
    QButton* press = panel->findChild<QButton*>(QStringLiteral("review-all-protect"));
    if (!press || !press->isEnabled()) return state.SkipWithError("no Protect all button to press");
    inRun = true;
    measureTheRun(state, workbench, *press);
    inRun = false;
    state.counters["panelFollowLongestMs"] = static_cast<double>(followedLongestNs) / 1e6;
    state.counters["panelFollowTotalMs"] = static_cast<double>(followedNs) / 1e6;
    workbench.dispose();
  }
}

void inTheWindow(benchmark::State& state, const QString& text) {
  for (auto _ : state) {
    AWindow shown;
    if (!shown.open(text)) return state.SkipWithError("the document did not open");
    Workbench& workbench = *shown.shell->workbench();
    workbench.openReview();
    QCoreApplication::processEvents();
    auto* press = shown.window.findChild<QButton*>(QStringLiteral("review-all-protect"));
    if (!press || !press->isEnabled()) return state.SkipWithError("no Protect all button to press");
    measureTheRun(state, workbench, *press);
  }
}

void BM_ProtectAllDense1MiB(benchmark::State& state) { inThePanel(state, denseText(1 << 20)); }
void BM_ProtectAllDense4MiB(benchmark::State& state) { inThePanel(state, denseText(kJustUnder4MiB)); }
void BM_ProtectAll200WordsIn4MiB(benchmark::State& state) {
  inThePanel(state, proseWithTwoHundredWords(kJustUnder4MiB));
}
void BM_ProtectAllInTheWindowDense1MiB(benchmark::State& state) { inTheWindow(state, denseText(1 << 20)); }
void BM_ProtectAllInTheWindow200WordsIn4MiB(benchmark::State& state) {
  inTheWindow(state, proseWithTwoHundredWords(kJustUnder4MiB));
}

BENCHMARK(BM_ProtectAll200WordsIn4MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProtectAllDense1MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProtectAllDense4MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProtectAllInTheWindow200WordsIn4MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProtectAllInTheWindowDense1MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
