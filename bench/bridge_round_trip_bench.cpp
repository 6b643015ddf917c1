// One call of a trivial operation through the library as the app meets it:
// opened by file name, started as the app starts it, then the time from
// bridge_call_async until the reply reaches the post function (decoding the
// message, queueing it to a worker, running the operation, encoding and
// posting the reply). The figure is the median of many calls; the goal is
// under 50 µs.
#include "bridge_library.h"
#include "q_bridge_content_hash.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using quillet::BridgeLibrary;
using Clock = std::chrono::steady_clock;

// Ids of the generated operation table.
constexpr std::int32_t kConversationOpen = 18;
constexpr std::int32_t kInitApp = 54;
constexpr std::int32_t kVaultState = 121;

// What the post function saw of the last reply: when it arrived and its
// first byte. `posted` counts replies so the caller can wait for the next.
std::atomic<std::int64_t> arrived_at{0};
std::atomic<int> reply_kind{-1};
std::atomic<std::uint32_t> posted{0};

bool post(q_bridge_port, q_bridge_message* message) {
  arrived_at.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  reply_kind.store(message->length > 0 ? message->data[0] : -1, std::memory_order_relaxed);
  // The runtime would drop the bytes later; dropping them now is the same.
  message->finalizer(message->peer);
  posted.fetch_add(1, std::memory_order_release);
  posted.notify_one();
  return true;
}

// The reply's first byte, after waiting for it.
int call_and_wait(const BridgeLibrary& library, std::int32_t id, Clock::time_point& started) {
  const std::uint32_t before = posted.load(std::memory_order_acquire);
  started = Clock::now();
  library.call_async(id, 1, nullptr, 0, 0);
  for (std::uint32_t now = posted.load(std::memory_order_acquire); now == before;
       now = posted.load(std::memory_order_acquire))
    posted.wait(now, std::memory_order_acquire);
  return reply_kind.load(std::memory_order_relaxed);
}

// The app's start-up calls in the app's order; false when the library was
// built from another interface description or init_app did not succeed.
bool start_up(const BridgeLibrary& library) {
  static const bool started = [&] {
    if (library.content_hash() != Q_BRIDGE_CONTENT_HASH) return false;
    library.store_post_object(&post);
    const q_bridge_host_api host{Q_BRIDGE_HOST_API_MAJOR, 0, nullptr};
    if (library.init_host_api(const_cast<q_bridge_host_api*>(&host)) != 0) return false;
    (void)library.shutdown_callback();
    Clock::time_point unused;
    return call_and_wait(library, kInitApp, unused) == Q_BRIDGE_REPLY_SUCCESS;
  }();
  return started;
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
  Clock::time_point started;
  if (call_and_wait(library, id, started) == Q_BRIDGE_REPLY_DEFECT) {
    state.SkipWithError("the operation answered with a defect");
    return;
  }
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const int kind = call_and_wait(library, id, started);
    const auto arrived = Clock::time_point(Clock::duration(arrived_at.load(std::memory_order_relaxed)));
    const double seconds = std::chrono::duration<double>(arrived - started).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
    if (kind == Q_BRIDGE_REPLY_DEFECT) {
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
