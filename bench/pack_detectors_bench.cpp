// Throughput of the German, English, Spanish and French pack detectors on
// the words of 1 and 4 MiB of text with addresses and identifiers.
#include "scanner/packs/de/german_detectors.h"
#include "scanner/packs/en/english_detectors.h"
#include "scanner/packs/es/spanish_checks.h"
#include "scanner/packs/fr/french_checks.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Runs the detectors of four language packs over one list of words and reports bytes per second
// and the number of hits. The text repeats six sample lines up to the requested size and is split
// into words before the timed loop, so the splitting is not part of the result.
std::string identifier_text(std::size_t size) {
  static const char* const kPieces[] = {
      "Kennzeichen B-AB 1234. Hauptstraße 5, 10115 Berlin, Tel. 030 12 34 56 78\n",
      "10 Downing Street London SW1A 2AA; DNI 23456789D, NIE X1234567L, CIF Q2826000H\n",
      "NUSS 28/12345678/40, +34 612 345 678, NIR 1 84 12 76 451 089 46, RCS 732 829 320\n",
      "SIRET 732 829 320 00074, TVA FR 44 732829320, 01 23 45 67 89, fiscal 3023217600053\n",
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30\n",
      "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.\n",
  };
  std::string text;
  std::size_t i = 0;
  while (text.size() < size) text += kPieces[i++ % std::size(kPieces)];
  // Cuts the overshoot of the last line, so the text may end in the middle of a word but has
  // exactly the size that the throughput below is computed from.
  text.resize(size);
  return text;
}

void BM_PackDetectors(benchmark::State& state) {
  const std::string text = identifier_text(static_cast<std::size_t>(state.range(0)));
  const std::vector<quillet::WordSpan> words = quillet::split_words(text);
  std::size_t hits = 0;
  for (auto _ : state) {
    // Starts empty in each iteration and is shared by all four packs, so the hit counter describes
    // one pass and not the sum of all iterations.
    std::vector<quillet::ScanHit> found;
    // The braced list compiles only while all four functions return the same type.
    for (auto detectors : {quillet::german_pack_detectors(), quillet::english_pack_detectors(),
                           quillet::spanish_pack_detectors(), quillet::french_pack_detectors()}) {
      for (const quillet::PackDetector& detector : detectors) detector.detect(words, found);
    }
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_PackDetectors)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
