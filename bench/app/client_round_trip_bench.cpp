// One call of a trivial operation as the app makes it: from the call on the
// UI thread (its port opened, its arguments written into a buffer from the
// library) until its handler runs there (the reply posted from a worker of
// the library, queued through Qt's event loop, read, the pending result
// completed). The library is the built one, found as the app finds it and
// started by the bridge's own start-up. The figure is the median of 20,000
// calls in a row; the goal is under 100 µs.
#include "offscreen_main.h"

#include "bridge/bridge_entry.h"
#include "bridge/client_codec.h"
#include "bridge/operation_ids.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using namespace quillet::app;
using Clock = std::chrono::steady_clock;

bool startBridge() {
  static const bool started = [] {
    auto start = BridgeEntry::init();
    while (!start.isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return start.result().has_value();
  }();
  return started;
}

Pending<CallResult<std::optional<quint32>>> conversationOpen() {
  return BridgeEntry::call(CallTask<std::optional<quint32>>{
      .id = operation::conversationOpen, .success = decodeOptionalU32, .failure = decodeApiErrorFailure});
}

double percentileUs(std::vector<double>& samples, double q) {
  const auto at =
      samples.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), at, samples.end());
  return *at * 1e6;
}

void BM_ClientRoundTrip(benchmark::State& state) {
  if (!startBridge()) {
    state.SkipWithError("the bridge did not start");
    return;
  }
  QObject context;
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    bool answered = false;
    bool succeeded = false;
    Clock::time_point ended;
    const Clock::time_point started = Clock::now();
    conversationOpen().then(&context, [&](const auto& result) {
      ended = Clock::now();
      succeeded = result.has_value();
      answered = true;
    });
    while (!answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!succeeded) {
      state.SkipWithError("the call did not succeed");
      return;
    }
    const double seconds = std::chrono::duration<double>(ended - started).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
  }
  state.counters["median_us"] = percentileUs(samples, 0.5);
  state.counters["p90_us"] = percentileUs(samples, 0.9);
  state.counters["p99_us"] = percentileUs(samples, 0.99);
}
BENCHMARK(BM_ClientRoundTrip)->Name("conversation_open")->UseManualTime()->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
