// First use of the German name bank: parsing the CSV and building both sets,
// which the first German scan of a process pays under the cache lock.
#include "scanner/name_library.h"
#include "scanner/packs/de/german_pack.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GermanBankFirstUse(benchmark::State& state) {
  const quillet::LanguagePack& pack = quillet::german_pack();
  for (auto _ : state) {
    quillet::NameLibrary library = quillet::parse_name_bank(pack.name_bank);
    benchmark::DoNotOptimize(library);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pack.name_bank.size()));
}
BENCHMARK(BM_GermanBankFirstUse)->Unit(benchmark::kMillisecond);

void BM_GermanBankLookup(benchmark::State& state) {
  const quillet::LanguagePack& pack = quillet::german_pack();
  const quillet::NameLibrary& library = quillet::name_library(pack.locale, pack.name_bank);
  for (auto _ : state) {
    benchmark::DoNotOptimize(quillet::is_known_given_name(library, "Johanna"));
    benchmark::DoNotOptimize(quillet::is_known_surname(library, "M\u00fcller"));
  }
}
BENCHMARK(BM_GermanBankLookup);

}  // namespace
