// Throughput of the general rules on mixed text: prose with the values the
// rules look for, near misses that start a candidate and fail, and long digit
// runs that would make a careless rule quadratic.
#include "scanner/general_rules/general_rules.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string mixed_text(std::size_t size) {
  static const char* const kPieces[] = {
      "Sehr geehrte Frau Berg, bitte überweisen Sie den Betrag auf DE89 3704 0044 0532 0130 00. ",
      "Contact anna.berg@example.org or +49 30 1234567, or call 030 1234567 after 5 pm. ",
      "Card 4111 1111 1111 1111, tax id 36 574 261 809, pension no. 12 150385 B 124. ",
      "Personnummer 19850709-9805; order 2023-0042-17 of 01.02.2023 shipped. ",
      "DE00 0000 0000 0000 0000 00 XX12 3456 7890 1234 5678 9012 3456 7890 ",
      "0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 ",
      "12345678901234567890123456789012345678901234567890 a@b@c@d@e@f@g.h ",
      "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor. ",
      "مرحبا بالعالم — Ünïcödé текст 東京 ",
  };
  std::string text;
  std::size_t i = 0;
  while (text.size() < size) text += kPieces[i++ % std::size(kPieces)];
  text.resize(size);
  return text;
}

void BM_ScanGeneralRules(benchmark::State& state) {
  const std::string text = mixed_text(static_cast<std::size_t>(state.range(0)));
  std::size_t hits = 0;
  for (auto _ : state) {
    const auto found = quillet::scan_general_rules(text);
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_ScanGeneralRules)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Worst cases for linearity: one long run each rule might re-read from every
// start position.
void BM_ScanGeneralRulesAdversarial(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string patterns[] = {"DE89", "0 1 ", "a.b@", "12-3", "AB12 "};
  const std::string& pattern = patterns[static_cast<std::size_t>(state.range(1))];
  std::string text;
  while (text.size() < size) text += pattern;
  for (auto _ : state) {
    const auto found = quillet::scan_general_rules(text);
    benchmark::DoNotOptimize(found.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ScanGeneralRulesAdversarial)
    ->ArgsProduct({{1 << 20, 4 << 20}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
