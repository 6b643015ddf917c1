// The window while the shell opens a 2,000-page PDF through the built
// library (scripts/make-import-bench makes it): the core reads and scans in
// its own threads, so the UI thread keeps turning. Figures, from the moment
// the file was chosen: when the progress line stands (goal: within 100 ms),
// the longest wait of a 10 ms timer on the UI thread during the import, the
// building of the workspace over the document and its first paint (goal:
// under 100 ms), and when the document shows, with the UI thread's CPU time
// over the same stretch and the machine's load. The vault is made once; each
// round opens the document again in the conversation, replacing the one
// before.
#include "offscreen_main.h"
#include "thread_cpu.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "bridge/settings_copies.h"
#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "screens/shell/q_shell.h"
#include "screens/shell/shell_state.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

using namespace quillet::app;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

template <class T>
void waitFor(const T& isDone) {
  while (!isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <class T>
std::optional<T> valueOf(const Pending<CallResult<T>>& pending) {
  waitFor([&] { return pending.isDone(); });
  if (!pending.value()) return std::nullopt;
  return *pending.value();
}

// The bridge in a home of its own, a vault made, the first run over and a
// conversation open in English, so that no question stands between the
// choice of the file and its import.
bool aReadyCore(const QString& home) {
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "LOCALAPPDATA", "USERPROFILE"})
    qputenv(name, home.toLocal8Bit());
  auto start = BridgeEntry::init();
  waitFor([&] { return start.isDone(); });
  if (!start.result()) return false;
  const auto set = api::setDataDir(home + QStringLiteral("/Quillet"));
  waitFor([&] { return set.isDone(); });
  if (!set.value()) return false;
  if (!valueOf(api::vaultCreateWithPassphrase(QStringLiteral("a passphrase of some length")))) return false;
  const auto homeSnapshot = valueOf(api::homeSnapshot());
  if (!homeSnapshot) return false;
  if (!valueOf(api::saveSettings(withPreferences(homeSnapshot->settings(), {.firstRunCompleted = true})))) return false;
  const auto conversation = valueOf(api::conversationBegin(QStringLiteral("Bench"), std::nullopt));
  if (!conversation) return false;
  const auto packed = api::conversationSetPack(conversation->id(), QStringLiteral("en"));
  waitFor([&] { return packed.isDone(); });
  return packed.value().has_value();
}

void BM_OpenALongPdf(benchmark::State& state) {
  const QString pdf = QStringLiteral(QUILLET_SOURCE_DIR "/build/import-bench/pages-2000.pdf");
  if (!QFileInfo::exists(pdf)) {
    state.SkipWithError("run scripts/make-import-bench first");
    return;
  }
  QTemporaryDir home;
  if (!home.isValid() || !aReadyCore(home.path())) {
    state.SkipWithError("the core could not be made ready");
    return;
  }
  Ground ground;
  auto refresh = ground.refresh();
  waitFor([&] { return refresh.isDone(); });

  Clock::time_point chosen;
  ShellState shell(ground, std::nullopt, FileSelector([&](QWidget*, const FileQuestion&) {
                     chosen = Clock::now();
                     return Pending<FileChoice>::done(FileChoice(pdf));
                   }));
  QWidget window;
  auto* fill = new QVBoxLayout(&window);
  fill->addWidget(new QShell(sentences::current(), shell));
  window.resize(1280, 800);
  window.show();

  double slowestLine = 0;
  double longestWait = 0;
  double slowestShown = 0;
  double mostUiCpu = 0;
  for (auto _ : state) {
    const Workbench* before = shell.workbench();
    std::optional<double> line;
    const auto seen = QObject::connect(&shell, &ShellState::changed, [&] {
      if (!line && shell.opening()) line = msSince(chosen);
    });
    Clock::time_point last = Clock::now();
    double longest = 0;
    int ticks = 0;
    QTimer turn;
    turn.setInterval(10);
    QObject::connect(&turn, &QTimer::timeout, [&] {
      longest = std::max(longest, msSince(last) - 10);
      last = Clock::now();
      ++ticks;
    });
    turn.start();
    const double cpuFrom = threadCpuMs();
    auto begun = shell.begin();
    waitFor([&] { return begun.isDone(); });
    // The first paint of the document.
    window.repaint();
    const double shown = msSince(chosen);
    const double uiCpu = threadCpuMs() - cpuFrom;
    // The workspace was built as the opening ended: the next tick tells how
    // long the UI thread was held up by it.
    const int ticked = ticks;
    waitFor([&] { return ticks > ticked; });
    turn.stop();
    QObject::disconnect(seen);
    if (shell.workbench() == before || !shell.documentIsPresent()) {
      state.SkipWithError(qPrintable(shell.trouble().value_or(QStringLiteral("the document did not open"))));
      return;
    }
    state.SetIterationTime(shown / 1000);
    slowestLine = std::max(slowestLine, line.value_or(shown));
    longestWait = std::max(longestWait, longest);
    slowestShown = std::max(slowestShown, shown);
    mostUiCpu = std::max(mostUiCpu, uiCpu);
  }
  state.counters["progress_line_ms"] = slowestLine;
  state.counters["longest_ui_wait_ms"] = longestWait;
  state.counters["document_shown_ms"] = slowestShown;
  state.counters["ui_cpu_ms"] = mostUiCpu;
  // The machine's load beside the waits, which it stretches.
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load_1_min"] = load[0];
}
BENCHMARK(BM_OpenALongPdf)->Name("shell_open_2000_pages")->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
