// Throughput of the label rules with every built-in set and a few taught
// rules, on letters with labels and plain-text tables, 1 and 4 MiB; and a
// table of very many columns, which must take time in line with its size.
#include "scanner/rules/label_rules.h"
#include "scanner/rules/label_sets.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::string labelled_text(std::size_t size) {
  static const char* const kPieces[] = {
      "Telefon: 030 123 4567, E-Mail: anna.berg@example.org, Kundennummer 4711\n",
      "Ansprechpartner: Herr Dr. Anna Berg, Vertrieb. IBAN: DE89 3704 0044 0532 0130 00  BIC "
      "COBADEFFXXX\n",
      "Name: Jörg Öztürk Telefon: 030 1234 Aktenzeichen: AZ-17/2024\n",
      "Kunde           Kundennummer   Ort        E-Mail\n"
      "Anna Berg       K-4711         Berlin     anna@example.org\n"
      "Lena Svensson   4713           Hamburg    lena@example.se\n\n",
      "date of birth 01/02/1980, NI number: AB 12 34 56 C, staff id: E-1234\n",
      "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.\n",
      "Godkänd av: Anna Berg\tHandläggare: Lena Svensson\n",
  };
  std::string text;
  std::size_t i = 0;
  while (text.size() < size) text += kPieces[i++ % std::size(kPieces)];
  text.resize(size);
  return text;
}

void BM_ApplyLabelRules(benchmark::State& state) {
  const std::string text = labelled_text(static_cast<std::size_t>(state.range(0)));
  std::vector<quillet::LabelKeyword> keywords = quillet::universal_pack().keywords;
  std::vector<std::string> titles;
  for (const quillet::LabelRuleSet& set :
       {quillet::german_label_set(), quillet::english_label_set(), quillet::swedish_label_set()}) {
    keywords.insert(keywords.end(), set.keywords.begin(), set.keywords.end());
    titles.insert(titles.end(), set.titles.begin(), set.titles.end());
  }
  for (std::uint32_t n = 1; n <= 20; ++n) {
    keywords.push_back(quillet::taught_label_keyword(n, "aktenzeichen " + std::to_string(n),
                                                     quillet::Kind::Contract));
  }
  keywords.push_back(quillet::taught_label_keyword(21, "aktenzeichen", quillet::Kind::Contract));
  const auto dates = quillet::DateWords::of_languages(std::vector<std::string>{"de", "en", "sv"});
  std::size_t hits = 0;
  for (auto _ : state) {
    const auto found = quillet::apply_label_rules(text, keywords, titles, dates);
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_ApplyLabelRules)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// A header row of labelled columns and a few rows under it, 10,000 to 160,000
// columns (about 2.5 MB at 80,000): a 2 MB file of 80,000 columns took 32 s while
// every header cell read every cell of every row.
void BM_TableOfManyColumns(benchmark::State& state) {
  const auto columns = static_cast<std::size_t>(state.range(0));
  std::string text;
  for (std::size_t c = 0; c < columns; ++c) text += "Telefon\t";
  text += "\n";
  for (int row = 0; row < 3; ++row) {
    for (std::size_t c = 0; c < columns; ++c) text += "0301234\t";
    text += "\n";
  }
  const std::vector<quillet::LabelKeyword> keywords = quillet::german_label_set().keywords;
  const auto dates = quillet::DateWords::of_languages(std::vector<std::string>{"de"});
  std::size_t hits = 0;
  for (auto _ : state) {
    const auto found = quillet::apply_label_rules(text, keywords, {}, dates);
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableOfManyColumns)
    ->RangeMultiplier(2)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
