// The vault screen over 2,000 identities made through the built library.
// The first benchmark searches, turn about, for a text every identity
// matches and for one that 1,111 of them match, and times, from the moment
// the app-wide state says the core answered until the window has laid out
// and painted the new tiles and nothing is left to do, how long the UI
// thread works (goal: under 100 ms). The second wheels down the list of all
// 2,000, one notch a frame, and times each notch until it is painted (goal:
// the longest frame under 16 ms).
#include "offscreen_main.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "core/session_state/ground.h"
#include "lookup_app_localizations.h"
#include "screens/vault/vault_screen.h"
#include "thread_cpu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace quillet::app;
using Clock = std::chrono::steady_clock;

constexpr int identityCount = 2'000;
// "Client 1" stands in 1, 10–19, 100–199 and 1000–1999.
constexpr int matchingClientOne = 1'111;

double msSince(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

template <class T>
void waitFor(const T& isDone) {
  while (!isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <class T>
bool succeeded(const Pending<CallResult<T>>& pending) {
  waitFor([&] { return pending.isDone(); });
  if (!pending.value()) qWarning("%s", qPrintable(pending.value().error().message()));
  return pending.value().has_value();
}

// Counts what the UI thread was given to do, the timers' ticks aside (the
// search field's cursor blinks for ever).
class Work : public QObject {
 public:
  int seen = 0;
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Timer) ++seen;
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Turns the event loop, the deferred deletes included, until one whole turn
// finds nothing to do.
void settle(Work& work) {
  for (;;) {
    const int before = work.seen;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (work.seen == before) return;
  }
}

// A vault of its own in a fresh home, filled with "Client 1" … "Client
// 2000", persons and companies by turns, all asked for at once.
bool aFullVault(const QString& home) {
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "LOCALAPPDATA", "USERPROFILE"})
    qputenv(name, home.toLocal8Bit());
  auto start = BridgeEntry::init();
  waitFor([&] { return start.isDone(); });
  if (!start.result()) return false;
  if (!succeeded(api::setDataDir(home + QStringLiteral("/Quillet")))) return false;
  if (!succeeded(api::vaultCreateWithPassphrase(QStringLiteral("a passphrase of some length")))) return false;
  std::vector<Pending<CallResult<quint32>>> made;
  made.reserve(identityCount);
  for (int i = 1; i <= identityCount; ++i) {
    made.push_back(api::createEntity(i % 2 ? EntityKind::person : EntityKind::company,
                                     QStringLiteral("Client %1").arg(i), std::nullopt));
  }
  return std::ranges::all_of(made, [](const auto& pending) { return succeeded(pending); });
}

// The screen in a window of a laptop's size, its list read and painted.
struct Shown {
  Ground ground;
  QWidget window;
  Work work;
  VaultScreen* screen = nullptr;
  std::optional<Clock::time_point> answered;
  double answeredCpu = 0;

  explicit Shown(const quillet::AppLocalizations& english) {
    // Connected before the screen, so this runs first when the state changes.
    QObject::connect(&ground, &Ground::changed, [this] {
      answered = Clock::now();
      answeredCpu = threadCpuMs();
    });
    screen = new VaultScreen(english, ground, [] {});
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(screen);
    window.resize(1100, 760);
    QCoreApplication::instance()->installEventFilter(&work);
  }
  ~Shown() { QCoreApplication::instance()->removeEventFilter(&work); }

  struct Took {
    double ms;
    double cpuMs;
  };
  // The time the UI thread took from the core's answer to a quiet window,
  // and the CPU time it spent.
  std::optional<Took> search(const QString& text) {
    answered.reset();
    auto searching = ground.searchVaultFor(text);
    waitFor([&] { return answered.has_value(); });
    const Clock::time_point from = *answered;
    const double cpuFrom = answeredCpu;
    settle(work);
    const Took took{msSince(from), threadCpuMs() - cpuFrom};
    waitFor([&] { return searching.isDone(); });
    if (ground.trouble()) return std::nullopt;
    return took;
  }

  bool up() {
    auto refreshed = ground.refresh();
    waitFor([&] { return refreshed.isDone(); });
    window.show();
    settle(work);
    return search(QString()).has_value() && ground.found().size() == identityCount;
  }
};

struct Bench {
  QTemporaryDir home;
  quillet::AppLocalizations english = *quillet::lookupAppLocalizations(QLocale(QStringLiteral("en")));
  bool ready = false;
};

// Filled once, for both benchmarks.
Bench& theBench() {
  static Bench bench;
  static const bool filled = bench.ready = bench.home.isValid() && aFullVault(bench.home.path());
  static_cast<void>(filled);
  return bench;
}

// The screen over the full vault, or none once the benchmark is skipped.
std::unique_ptr<Shown> theScreenUp(benchmark::State& state) {
  Bench& bench = theBench();
  if (!bench.ready) {
    state.SkipWithError("the vault was not filled");
    return nullptr;
  }
  auto shown = std::make_unique<Shown>(bench.english);
  if (!shown->up()) {
    state.SkipWithError("the list did not show every identity");
    return nullptr;
  }
  return shown;
}

void putFigures(benchmark::State& state, std::vector<double> times, std::vector<double> cpuTimes,
                const char* longest) {
  std::ranges::sort(times);
  std::ranges::sort(cpuTimes);
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
  state.counters[longest] = times.back();
  state.counters["median_cpu_ms"] = cpuTimes[cpuTimes.size() / 2];
  state.counters["most_cpu_ms"] = cpuTimes.back();
}

void BM_SearchShowsTheTiles(benchmark::State& state) {
  const std::unique_ptr<Shown> up = theScreenUp(state);
  if (!up) return;
  Shown& shown = *up;
  std::vector<double> times;
  std::vector<double> cpuTimes;
  bool all = false;
  for (auto _ : state) {
    const auto took = shown.search(all ? QStringLiteral("client") : QStringLiteral("Client 1"));
    const qsizetype expected = all ? identityCount : matchingClientOne;
    if (!took || shown.ground.found().size() != expected) {
      state.SkipWithError("the search did not find what it should");
      return;
    }
    state.SetIterationTime(took->ms / 1e3);
    times.push_back(took->ms);
    cpuTimes.push_back(took->cpuMs);
    all = !all;
  }
  putFigures(state, std::move(times), std::move(cpuTimes), "slowest_ms");
}
BENCHMARK(BM_SearchShowsTheTiles)
    ->Name("vault_search_to_tiles")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_WheelDownTheList(benchmark::State& state) {
  const std::unique_ptr<Shown> up = theScreenUp(state);
  if (!up) return;
  Shown& shown = *up;
  auto* scroll = shown.window.findChild<QAbstractScrollArea*>(QStringLiteral("vault-list-scroll"));
  if (!scroll) {
    state.SkipWithError("no list to scroll");
    return;
  }
  QWidget* viewport = scroll->viewport();
  const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
  std::vector<double> times;
  std::vector<double> cpuTimes;
  int notch = 0;
  const int paintsBefore = shown.work.paints;
  for (auto _ : state) {
    // Down to the end, then back up, for as many frames as are asked.
    const bool down = (notch++ / 400) % 2 == 0;
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    const Clock::time_point from = Clock::now();
    const double cpuFrom = threadCpuMs();
    QApplication::sendEvent(viewport, &wheel);
    settle(shown.work);
    const double ms = msSince(from);
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
    cpuTimes.push_back(threadCpuMs() - cpuFrom);
  }
  // Each frame was painted: as many paints as notches, at least.
  state.counters["paints"] = shown.work.paints - paintsBefore;
  state.counters["scrolled_to"] = scroll->verticalScrollBar()->value();
  state.counters["scroll_range"] = scroll->verticalScrollBar()->maximum();
  putFigures(state, std::move(times), std::move(cpuTimes), "longest_frame_ms");
}
BENCHMARK(BM_WheelDownTheList)
    ->Name("vault_list_wheel")
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
