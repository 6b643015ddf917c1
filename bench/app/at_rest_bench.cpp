// The whole window once its work is done: the shell with the real workspace
// over the built library, after "Protect all" on a dense 1 MiB text (the
// review panel open, as a user presses it) and after opening a 4 MiB text.
// From the moment the work ends (every word answered and read again; the
// document shown) it samples the process's CPU time, all threads together,
// and its resident memory every 250 ms for 20 s, turning the event loop as
// the program does.
//
// Counters: when the process came to rest (the first sample after which it
// used under 2 % of a core for 10 s; -1 when it never did), its CPU share of
// one core over each 5 s from the end (cpu_pct_0_5 … cpu_pct_15_20), its
// resident memory before the work, at its end and 5, 10, 15 and 20 s after
// (rss_mb_*), and the growth from 5 s to 20 s; beside them the machine's load when the
// sampling began. Goals: at rest within 5 s of the end, and no growth after.
//
// Run with BRIDGE_LIBRARY_DIR set to the folder of the built libq_bridge.so.
#include "bench_texts.h"
#include "bench_window.h"
#include "offscreen_main.h"

#include "core/session_state/workbench.h"
#include "widgets/bits/q_button.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <vector>

namespace {

using namespace quillet::app;
using namespace bench_texts;
using namespace bench_window;

struct Sample {
  double atMs;
  double cpuMs;
  double rssMb;
};

constexpr int kSampleMs = 250;
constexpr int kWatchMs = 20'000;
constexpr int kQuietMs = 10'000;
// Of one core, over the quiet stretch.
constexpr double kRestShare = 0.02;

// Samples while the event loop turns, from now for kWatchMs.
std::vector<Sample> watch() {
  std::vector<Sample> samples;
  QElapsedTimer since;
  since.start();
  samples.push_back({0, processCpuMs(), residentMb()});
  QEventLoop turning;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(kSampleMs);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    samples.push_back({static_cast<double>(since.elapsed()), processCpuMs(), residentMb()});
    if (since.elapsed() >= kWatchMs) turning.quit();
  });
  tick.start();
  turning.exec();
  return samples;
}

const Sample& at(const std::vector<Sample>& samples, double ms) {
  for (const Sample& sample : samples) {
    if (sample.atMs >= ms) return sample;
  }
  return samples.back();
}

void report(benchmark::State& state, const std::vector<Sample>& samples, double load) {
  double rest = -1;
  for (const Sample& from : samples) {
    if (from.atMs + kQuietMs > samples.back().atMs) break;
    const Sample& to = at(samples, from.atMs + kQuietMs);
    if (to.cpuMs - from.cpuMs < kRestShare * (to.atMs - from.atMs)) {
      rest = from.atMs / 1000;
      break;
    }
  }
  state.counters["rest_after_s"] = rest;
  for (int from = 0; from < kWatchMs; from += 5000) {
    const Sample& a = at(samples, from);
    const Sample& b = at(samples, from + 5000);
    const std::string name = "cpu_pct_" + std::to_string(from / 1000) + "_" + std::to_string(from / 1000 + 5);
    state.counters[name] = 100 * (b.cpuMs - a.cpuMs) / std::max(1.0, b.atMs - a.atMs);
  }
  for (int ms = 0; ms <= kWatchMs; ms += 5000) {
    state.counters["rss_mb_" + std::to_string(ms / 1000)] = at(samples, ms).rssMb;
  }
  state.counters["rss_growth_after_5s_mb"] = samples.back().rssMb - at(samples, 5000).rssMb;
  state.counters["load"] = load;
}

void BM_AtRestAfterProtectAll(benchmark::State& state) {
  AWindow shown;
  if (!shown.open(denseText(state.range(0) << 10))) return state.SkipWithError("the document did not open");
  Workbench& workbench = *shown.shell->workbench();
  for (auto _ : state) {
    workbench.openReview();
    QCoreApplication::processEvents();
    auto* press = shown.window.findChild<QButton*>(QStringLiteral("review-all-protect"));
    if (!press || !press->isEnabled()) return state.SkipWithError("no Protect all button to press");
    state.counters["rss_mb_before"] = residentMb();
    QElapsedTimer running;
    running.start();
    press->click();
    // The walk ends with the answer that leaves no word waiting.
    waitFor([&] { return !workbench.answeringEach() && !workbench.walking(); });
    shown.window.repaint();
    state.SetIterationTime(static_cast<double>(running.nsecsElapsed()) / 1e9);
    state.counters["left"] = static_cast<double>(workbench.suggested().size());
    const double load = loadNow();
    report(state, watch(), load);
  }
}

void BM_AtRestAfterOpening4MiB(benchmark::State& state) {
  for (auto _ : state) {
    AWindow shown;
    state.counters["rss_mb_before"] = residentMb();
    QElapsedTimer opening;
    opening.start();
    if (!shown.open(denseText(kJustUnder4MiB))) return state.SkipWithError("the document did not open");
    state.SetIterationTime(static_cast<double>(opening.nsecsElapsed()) / 1e9);
    const double load = loadNow();
    report(state, watch(), load);
  }
}

BENCHMARK(BM_AtRestAfterProtectAll)->Name("at_rest_after_protect_all_dense_KiB")->Arg(1024)->Arg(128)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AtRestAfterOpening4MiB)->Name("at_rest_after_opening_4MiB")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
