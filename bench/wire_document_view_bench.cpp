// The view of a long document with many marks, as the bridge sends it:
// building it (every offset converted to UTF-16 units) and writing it. The
// same text at a quarter of the size, and the same size with a quarter of
// the marks, show the cost growing in line with the text and the marks.
#include "records/all_records.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace quillet {
namespace {

// Characters of one, two and four bytes; "Anna" is protected and "Berg"
// waits in every `every`-th repeat.
Bench marked_document(std::size_t bytes, std::size_t every) {
  constexpr std::string_view kPattern = "Gr\u00FC\u00DFe \U0001F600 Anna Berg, ";
  Bench bench = open_bench(1, system_random());
  const std::size_t repeats = bytes / kPattern.size();
  bench.text.reserve(repeats * kPattern.size());
  std::uint32_t number = 0;
  for (std::size_t r = 0; r < repeats; ++r) {
    const std::size_t at = bench.text.size();
    bench.text += kPattern;
    if (r % every != 0) continue;
    bench.protections.push_back(Protection{.token = "__Q_0A1B_PERSON_1A2B3C4D__", .start = at + 13, .end = at + 17});
    bench.findings.push_back(BenchFinding{.rule = "name-shape", .start = at + 18, .end = at + 22, .number = ++number});
  }
  return bench;
}

void BM_DocumentViewOnTheWire(benchmark::State& state) {
  const Bench bench = marked_document(static_cast<std::size_t>(state.range(0)) << 20,
                                      static_cast<std::size_t>(state.range(1)));
  std::size_t marks = 0;
  for (auto _ : state) {
    auto view = build_document_view(bench);
    if (!view) state.SkipWithError("the view failed");
    WireSerializer out;
    encode_document_view(out, *view);
    marks = view->marks.size();
    benchmark::DoNotOptimize(out.bytes().data());
  }
  state.counters["marks"] = static_cast<double>(marks);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.text.size()));
}
// 1 and 4 MiB with a mark pair in every 8th repeat (11k and 44k marks); 4 MiB
// with a quarter of those.
BENCHMARK(BM_DocumentViewOnTheWire)->Args({1, 8})->Args({4, 8})->Args({4, 32})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillet
