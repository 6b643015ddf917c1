// A document that holds a great many distinct values, as a customer list or a
// mail export does: N values, half e-mail addresses and half phone numbers,
// each standing once, taken through import (with its scan and the
// protections it makes) and the payload built and checked. Must stay under
// 3 s and 200 MB peak at 120,000 values, and grow linearly: 30,000, 60,000
// and 120,000 values within 4.5x of each other. Peak memory is the process's
// (ru_maxrss), so run one size per process to read it for that size alone:
//   distinct_values_bench --benchmark_filter=BM_DistinctValues/120000
#include "customer_list.h"
#include "ops/asking/payloads.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/store.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <string>

namespace {

using namespace quillet;
using Clock = std::chrono::steady_clock;

double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes here
}

void BM_DistinctValues(benchmark::State& state) {
  const std::string text = bench::customer_list(static_cast<std::size_t>(state.range(0)));
  std::size_t tokens = 0;
  double import_s = 0, payload_s = 0;
  for (auto _ : state) {
    StoreSlot slot;
    const std::uint32_t document = open_session(slot, std::nullopt, "de");
    auto start = Clock::now();
    if (!import_text(slot, document, text)) return state.SkipWithError("the text did not import");
    import_s = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    if (!build_payload(slot, document)) return state.SkipWithError("the payload was refused");
    payload_s = std::chrono::duration<double>(Clock::now() - start).count();
    tokens = slot.run([&](Store& s) { return find_bench(s, document)->tokens.size(); });
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  state.counters["import_scan_s"] = import_s;
  state.counters["payload_check_s"] = payload_s;
  state.counters["text_KiB"] = static_cast<double>(text.size()) / 1024.0;
  state.counters["peak_MB"] = peak_megabytes();
}
BENCHMARK(BM_DistinctValues)
    ->Arg(30000)
    ->Arg(60000)
    ->Arg(120000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);

}  // namespace
