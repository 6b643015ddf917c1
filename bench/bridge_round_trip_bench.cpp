// One call of a trivial operation through the library as the app meets it:
// opened by file name, started as the app starts it, then the time from the
// call (the app's buffer of 8 bytes, then bridge_call_async) until the reply
// reaches the post function (decoding the message, queueing it to a worker,
// running the operation, encoding and posting the reply). The figure is the median of many calls; the goal is
// under 50 µs.
#include "library_calls.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using quillet::BridgeLibrary;
using namespace quillet::bench;

// Ids of the generated operation table.
constexpr std::int32_t kConversationOpen = 18;
constexpr std::int32_t kVaultState = 122;

bool is_defect(const LibraryReply& reply) {
  return !reply.bytes.empty() && reply.bytes.front() == std::byte{Q_BRIDGE_REPLY_DEFECT};
}

double percentile_us(std::vector<double>& samples, double q) {
  const auto at = samples.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), at, samples.end());
  return *at * 1e6;
}

// Runs operation `range(0)`, which takes no arguments. A defect reply is
// posted before the call returns and is no round trip: the run is skipped.
void BM_RoundTrip(benchmark::State& state) {
  const BridgeLibrary& library = BridgeLibrary::open();
  if (!start_up(library)) {
    state.SkipWithError("the library did not start");
    return;
  }
  const auto id = static_cast<std::int32_t>(state.range(0));
  if (is_defect(call_and_wait(library, id))) {
    state.SkipWithError("the operation answered with a defect");
    return;
  }
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const LibraryReply reply = call_and_wait(library, id);
    const double seconds = std::chrono::duration<double>(reply.arrived - reply.sent).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
    if (is_defect(reply)) {
      state.SkipWithError("a defect reply");
      return;
    }
  }
  state.counters["median_us"] = percentile_us(samples, 0.5);
  state.counters["p90_us"] = percentile_us(samples, 0.9);
  state.counters["p99_us"] = percentile_us(samples, 0.99);
}
BENCHMARK(BM_RoundTrip)->ArgName("conversation_open")->Arg(kConversationOpen)->UseManualTime()
    ->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTrip)->ArgName("vault_state")->Arg(kVaultState)->UseManualTime()
    ->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
