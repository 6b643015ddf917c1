// The whole scan of a mixed German and English text: MB/s on 1 and 4 MiB, how
// it grows with the vault's known values (0 to 10,000), a long line of firms,
// and the merge alone over many hits. A 4 MiB document with 1,000 known values must take less
// than 0.4 s in a fresh process on one core: BM_ScanFreshProcess measures
// that first scan, name banks included, when it runs alone
//   scan_bench --benchmark_filter=BM_ScanFreshProcess
// (it is registered first, so a full run also gives it a fresh process).
#include "scanner/hit_merge.h"
#include "scanner/known_value_hits.h"
#include "scanner/scan_driver.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

using quillet::KnownValue;

constexpr std::size_t kMiB = 1024 * 1024;

std::string mixed_text(std::size_t bytes) {
  static constexpr std::string_view german =
      "Sehr geehrter Herr M\u00fcller,\n"
      "wie mit Dr. med. Anna Schmidt besprochen, schicken wir Ihnen die Unterlagen der "
      "Weber & Partner GmbH. Telefon: 030 1234567, IBAN DE89 3704 0044 0532 0130 00.\n"
      "Die Rechnung 2024-117 ist am 3. M\u00e4rz f\u00e4llig; bitte \u00fcberweisen Sie den Betrag.\n"
      "Mit freundlichen Gr\u00fc\u00dfen\nLena Hoffmann\nGesch\u00e4ftsf\u00fchrerin\n\n";
  static constexpr std::string_view english =
      "Dear Mrs Taylor,\n"
      "thank you for your letter of 4 May. Our client, Mr John Smith of Smith & Sons Ltd, "
      "asked us to reply. Please call +44 20 7946 0958 or write to john.smith@example.co.uk.\n"
      "The invoice covers the work done in April and the travel to the site in Leeds.\n"
      "Yours sincerely\nPeter Brown\nDirector\n\n";
  std::string text;
  text.reserve(bytes + german.size() + english.size());
  while (text.size() < bytes) {
    text += german;
    text += english;
  }
  text.resize(bytes);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
  return text;
}

// Name-like spellings, a few of which stand in the text.
std::vector<KnownValue> known_values(std::size_t count) {
  static constexpr std::string_view syllables[] = {"ka", "mi", "lo", "ren", "sta", "bur", "wei", "ham",
                                                   "ter", "no", "vik", "sel", "dor", "an", "ul", "fried"};
  std::mt19937 rng(3);
  std::vector<KnownValue> values;
  const std::string_view in_text[] = {"M\u00fcller", "Anna Schmidt", "John Smith", "Leeds", "Peter Brown"};
  for (std::size_t i = 0; i < count; ++i) {
    std::string spelling;
    if (i < std::size(in_text)) {
      spelling = in_text[i];
    } else {
      for (int s = 0, n = 2 + static_cast<int>(rng() % 3); s < n; ++s) spelling += syllables[rng() % 16];
      spelling[0] = static_cast<char>(spelling[0] - 32);
      if (rng() % 4 == 0) spelling += " " + std::string(syllables[rng() % 16]) + "mann";
    }
    values.push_back({spelling, "PERSON " + std::to_string(i), static_cast<std::uint32_t>(i),
                      quillet::Policy::Always, quillet::Kind::Person});
  }
  return values;
}

const std::vector<std::string> kCodes = {"de", "en"};

// The first scan of a process: the name banks are parsed and every table the
// scan builds lands in fresh memory, as when a user opens a document.
void BM_ScanFreshProcess(benchmark::State& state) {
  const std::string text = mixed_text(4 * kMiB);
  const auto values = known_values(1000);
  for (auto _ : state) benchmark::DoNotOptimize(quillet::scan_text(text, kCodes, {}, values, {}, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanFreshProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ScanMixedText(benchmark::State& state) {
  const std::string text = mixed_text(static_cast<std::size_t>(state.range(0)) * kMiB);
  for (auto _ : state) benchmark::DoNotOptimize(quillet::scan_text(text, kCodes, {}, {}, {}, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanMixedText)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// One line of "Name GmbH" pairs, 64 KiB to 1 MiB, through the whole scan: each
// legal form takes the firm before it, so the line is one firm, and what reads
// each hit's text after the passes must not read it once per form.
void BM_ScanFirmsOnOneLine(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "Weber GmbH Schmidt AG ";
  for (auto _ : state) benchmark::DoNotOptimize(quillet::scan_text(text, kCodes, {}, {}, {}, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScanFirmsOnOneLine)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ScanWithKnownValues(benchmark::State& state) {
  const std::string text = mixed_text(4 * kMiB);
  const auto values = known_values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(quillet::scan_text(text, kCodes, {}, values, {}, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanWithKnownValues)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_KnownValuesOnly(benchmark::State& state) {
  const std::string text = mixed_text(4 * kMiB);
  const auto values = known_values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(quillet::known_value_hits(text, values));
}
BENCHMARK(BM_KnownValuesOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Spellings that share their first four letters with a word the text uses
// often ("Sehr" opens every German letter of the text): the index's bucket of
// that prefix is large, and each spelling must not walk all of it alone.
std::vector<KnownValue> prefix_sharing_values(std::size_t count) {
  static constexpr std::string_view syllables[] = {"ka", "mi", "lo", "ren", "sta", "bur", "wei", "ham"};
  std::mt19937 rng(7);
  std::vector<KnownValue> values;
  for (std::size_t i = 0; i < count; ++i) {
    std::string spelling = "Sehr";
    for (int s = 0; s < 3; ++s) spelling += syllables[rng() % 8];
    values.push_back({spelling, "PERSON " + std::to_string(i), static_cast<std::uint32_t>(i),
                      quillet::Policy::Always, quillet::Kind::Person});
  }
  return values;
}

void BM_ScanWithPrefixSharingValues(benchmark::State& state) {
  const std::string text = mixed_text(4 * kMiB);
  const auto values = prefix_sharing_values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(quillet::scan_text(text, kCodes, {}, values, {}, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanWithPrefixSharingValues)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_KnownValuesSharedPrefix(benchmark::State& state) {
  const std::string text = mixed_text(4 * kMiB);
  const auto values = prefix_sharing_values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(quillet::known_value_hits(text, values));
}
BENCHMARK(BM_KnownValuesSharedPrefix)->Arg(1000)->Unit(benchmark::kMillisecond);

// Short given names ("Eva", "Tom") are too short for the index's buckets and
// take a search of their own each.
void BM_KnownValuesShortSpellings(benchmark::State& state) {
  static constexpr std::string_view names[] = {"Eva", "Tom", "Bob", "Ali", "Max", "Ida", "Uwe", "Jan",
                                               "Kim", "Amy", "Dan", "Ben", "Li", "Ng", "Bo", "Ed"};
  const std::string text = mixed_text(4 * kMiB);
  std::vector<KnownValue> values;
  for (std::size_t i = 0; i < static_cast<std::size_t>(state.range(0)); ++i) {
    std::string spelling(names[i % std::size(names)]);
    if (i >= std::size(names)) spelling = spelling.substr(0, 2) + static_cast<char>('a' + i % 26);
    values.push_back({spelling, "PERSON " + std::to_string(i), static_cast<std::uint32_t>(i),
                      quillet::Policy::Always, quillet::Kind::Person});
  }
  for (auto _ : state) benchmark::DoNotOptimize(quillet::known_value_hits(text, values));
}
BENCHMARK(BM_KnownValuesShortSpellings)->Arg(16)->Arg(100)->Unit(benchmark::kMillisecond);

// A document written in decomposed form (as some DOCX and PDF producers do):
// the known values are matched through its NFC form and an offset map back.
void BM_KnownValuesDecomposedText(benchmark::State& state) {
  const std::string composed = mixed_text(static_cast<std::size_t>(state.range(0)) * kMiB);
  std::string text;
  for (std::size_t i = 0; i < composed.size(); ++i) {
    const std::string_view rest = std::string_view(composed).substr(i);
    if (rest.starts_with("\u00fc")) {
      text += "u\u0308";
      ++i;
    } else if (rest.starts_with("\u00e4")) {
      text += "a\u0308";
      ++i;
    } else {
      text += composed[i];
    }
  }
  const auto values = known_values(1000);
  for (auto _ : state) benchmark::DoNotOptimize(quillet::known_value_hits(text, values));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_KnownValuesDecomposedText)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Many overlapping hits: the merge must grow near-linearly, not with the square.
void BM_MergeHits(benchmark::State& state) {
  std::mt19937 rng(9);
  std::vector<quillet::ScanHit> hits(static_cast<std::size_t>(state.range(0)));
  std::uint64_t at = 0;
  for (auto& h : hits) {
    at += rng() % 6;
    h.rule = "r";
    h.start = at;
    h.end = at + 1 + rng() % 12;
    h.kind = static_cast<quillet::Kind>(rng() % 3);
    h.state = rng() % 2 ? quillet::MarkState::Protected : quillet::MarkState::Suggested;
  }
  for (auto _ : state) benchmark::DoNotOptimize(quillet::merge_hits(hits));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MergeHits)->Range(1 << 12, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
