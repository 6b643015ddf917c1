// The person-name detector over texts of 256 KiB to 4 MiB: the time must grow
// linearly with the length, whatever the number of names in the text; and
// over one long line of firms ("Name GmbH Name GmbH ..."), which a walk back
// over the whole line for each legal form would make quadratic.
#include "scanner/name_library.h"
#include "scanner/packs/de/german_pack.h"
#include "scanner/person_names.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string letter_text(std::size_t bytes) {
  static constexpr std::string_view block =
      "Sehr geehrter Herr M\u00fcller,\n"
      "wie mit Dr. med. Anna Schmidt besprochen, schicken wir Ihnen die Unterlagen der "
      "Weber & Partner GmbH & Co. KG. Hans Becker, Gesch\u00e4ftsf\u00fchrer, hat sie gepr\u00fcft.\n"
      "Schmidt, Anna\tBerlin\n"
      "Mit freundlichen Gr\u00fc\u00dfen\n"
      "Lena Hoffmann\n"
      "Gesch\u00e4ftsf\u00fchrerin\n\n";
  std::string text;
  text.reserve(bytes + block.size());
  while (text.size() < bytes) text += block;
  return text;
}

// The German pack over `text`, its bank parsed beforehand (first use is
// measured elsewhere).
void run_german_person_names(benchmark::State& state, const std::string& text) {
  const quillet::LanguagePack& pack = quillet::german_pack();
  quillet::name_library(pack.locale, pack.name_bank);
  std::size_t hits = 0;
  for (auto _ : state) {
    const auto found = quillet::find_person_names(text, pack, {});
    hits = found.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}

void BM_PersonNamesGerman(benchmark::State& state) {
  run_german_person_names(state, letter_text(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_PersonNamesGerman)
    ->RangeMultiplier(2)
    ->Range(256 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One line of "Name GmbH" pairs, 64 KiB to 1 MiB: at 256 KiB this took 47 s
// while each form walked back over the whole line.
void BM_CompanyFormsOnOneLine(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "Weber GmbH Schmidt AG ";
  run_german_person_names(state, text);
}
BENCHMARK(BM_CompanyFormsOnOneLine)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
