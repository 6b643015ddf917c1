// A long document with many protections: building its payload (which runs
// the payload check) and minting into a full table.
#include "tokens/mint_token.h"
#include "ops/bench.h"
#include "ops/asking/payload_text.h"

#include <benchmark/benchmark.h>

#include <random>

namespace quillet {
namespace {

// About `words` words, every tenth one a protected name of `names` distinct ones.
Bench long_document(std::size_t words, std::size_t names) {
  Bench bench = open_bench(1, system_random());
  set_token_naming(bench.naming, token_naming_from_key(SecretKey::random(system_random())));
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < words; ++i) {
    if (i % 10 == 0) {
      const std::string name = "Name" + std::to_string(rng() % names) + "\xC3\xA9";
      std::string token;
      if (auto known = token_for_value(bench.tokens, name)) {
        token = *known;
      } else {
        token = mint_token(bench.naming, Kind::Person, name, bench.tokens);
        insert_token(bench.tokens, token, TokenEntry{.value = name});
      }
      bench.protections.push_back({token, bench.text.size(), bench.text.size() + name.size()});
      bench.text += name;
    } else {
      bench.text += "wort";
    }
    bench.text += (i % 400 == 399) ? "\f" : " ";
  }
  return bench;
}

void BM_PayloadTextWithCheck(benchmark::State& state) {
  const Bench bench = long_document(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    auto payload = payload_text(bench, 1, std::nullopt);
    if (!payload) state.SkipWithError("payload refused");
    benchmark::DoNotOptimize(payload);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.text.size()));
}
// 20,000 words (a long contract) and 200,000 words (a book), 100 and 1,000 names.
BENCHMARK(BM_PayloadTextWithCheck)->Args({20000, 100})->Args({200000, 1000})->Unit(benchmark::kMillisecond);

// About 1 MiB in which each of `values` distinct values is protected once,
// with filler words between them: the check counts every spelling.
Bench many_values_document(std::size_t values) {
  Bench bench = open_bench(1, system_random());
  set_token_naming(bench.naming, token_naming_from_key(SecretKey::random(system_random())));
  for (std::size_t i = 0; i < values; ++i) {
    const std::string name = "Name" + std::to_string(i) + "\xC3\xA9";
    const std::string token = mint_token(bench.naming, Kind::Person, name, bench.tokens);
    insert_token(bench.tokens, token, TokenEntry{.value = name});
    bench.protections.push_back({token, bench.text.size(), bench.text.size() + name.size()});
    bench.text += name;
    bench.text += " wort wort ";
  }
  return bench;
}

void BM_PayloadCheckManyValues(benchmark::State& state) {
  const Bench bench = many_values_document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto payload = payload_text(bench, 1, std::nullopt);
    if (!payload) state.SkipWithError("payload refused");
    benchmark::DoNotOptimize(payload);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bench.text.size()));
  state.counters["text_bytes"] = static_cast<double>(bench.text.size());
}
// 50,000 distinct values in about 1 MiB; the goal is under 0.3 s. Four times
// as many in four times the text shows the curve.
BENCHMARK(BM_PayloadCheckManyValues)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_MintIntoFullTable(benchmark::State& state) {
  const Bench bench = long_document(static_cast<std::size_t>(state.range(0)) * 10, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(mint_token(bench.naming, Kind::Person, "Someone new", bench.tokens));
}
BENCHMARK(BM_MintIntoFullTable)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace quillet
