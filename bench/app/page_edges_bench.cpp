// Page edges of two 2,000-page texts, as the in-step scroll of the two
// columns meets them: the first computation of a text's edge heights (which
// lays the text out up to its last page), and one mapping of a scroll offset
// from one column to the other once the heights are kept (goal: under
// 0.1 ms), as every scroll event asks for it; and the parts of that mapping.
#include "offscreen_main.h"

#include "core/in_step_pairing.h"
#include "core/page_edge_heights.h"
#include "core/text_geometry.h"

#include <QString>

using namespace quillet::app;

namespace {

constexpr int pageCount = 2'000;
constexpr int linesPerPage = 40;

// A document's own text: pages of plain lines, a form feed before each page
// after the first. The text that would leave has the same pages with tokens
// in place of some names and a line feed for each form feed; its edges sit
// at those line feeds.
struct TwoTexts {
  QString original;
  std::vector<PageStart> originalEdges;
  QString safe;
  std::vector<PageStart> safeEdges;
};

TwoTexts twoTexts() {
  TwoTexts texts;
  const QString line = QStringLiteral("Anna Berg signed the lease for the flat on Kungsgatan %1 in March.\n");
  const QString safeLine = QStringLiteral(
      "__Q_7F3A_PERSON_1B2C__ signed the lease for the flat on __Q_7F3A_ADDR_9D0E__ in March.\n");
  for (int page = 1; page <= pageCount; ++page) {
    if (page > 1) {
      texts.original += u'\f';
      texts.safeEdges.push_back({texts.safe.size(), static_cast<quint32>(page)});
      texts.safe += u'\n';
    }
    for (int i = 0; i < linesPerPage; ++i) {
      texts.original += line.arg(i + 1);
      texts.safe += safeLine;
    }
  }
  texts.originalEdges = edgesOfDocument(texts.original);
  return texts;
}

const TwoTexts& texts() {
  static const TwoTexts made = twoTexts();
  return made;
}

constexpr qreal originalWidth = 560;
constexpr qreal safeWidth = 560;

void BM_FirstEdgeHeights(benchmark::State& state) {
  const TwoTexts& two = texts();
  for (auto _ : state) {
    PageEdgeHeights cache;
    benchmark::DoNotOptimize(cache.heights(two.originalEdges, two.original, originalWidth));
  }
  state.counters["pages"] = pageCount;
  state.counters["units"] = static_cast<double>(two.original.size());
}
BENCHMARK(BM_FirstEdgeHeights)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InStepMapping(benchmark::State& state) {
  const TwoTexts& two = texts();
  PageEdgeHeights originalHeights;
  PageEdgeHeights safeHeights;
  InStepPairing pairing;
  pairing.paired(two.originalEdges, originalHeights.heights(two.originalEdges, two.original, originalWidth),
                 two.safeEdges, safeHeights.heights(two.safeEdges, two.safe, safeWidth));
  const qreal fromExtent =
      originalHeights.heights(two.originalEdges, two.original, originalWidth)->back() + 500;
  const qreal toExtent = safeHeights.heights(two.safeEdges, two.safe, safeWidth)->back() + 500;
  std::int64_t step = 0;
  for (auto _ : state) {
    // What one scroll event of the Original column does.
    const auto from = originalHeights.heights(two.originalEdges, two.original, originalWidth);
    const auto to = safeHeights.heights(two.safeEdges, two.safe, safeWidth);
    const PairedHeights& paired = pairing.paired(two.originalEdges, from, two.safeEdges, to);
    const qreal offset = static_cast<qreal>((step++ * 7919) % 100'000) / 100'000 * fromExtent;
    benchmark::DoNotOptimize(inStepOffset(paired.from, paired.to, offset, fromExtent, toExtent));
  }
}
BENCHMARK(BM_InStepMapping)->Unit(benchmark::kMicrosecond);

void BM_KeptHeightsLookup(benchmark::State& state) {
  const TwoTexts& two = texts();
  PageEdgeHeights originalHeights;
  originalHeights.heights(two.originalEdges, two.original, originalWidth);
  for (auto _ : state)
    benchmark::DoNotOptimize(originalHeights.heights(two.originalEdges, two.original, originalWidth));
}
BENCHMARK(BM_KeptHeightsLookup)->Unit(benchmark::kMicrosecond);

void BM_AlignedEdgesAlone(benchmark::State& state) {
  const TwoTexts& two = texts();
  const std::vector<qreal> from = pageEdgeYs(two.originalEdges, two.original, originalWidth);
  const std::vector<qreal> to = pageEdgeYs(two.safeEdges, two.safe, safeWidth);
  for (auto _ : state) benchmark::DoNotOptimize(alignedEdges(two.originalEdges, from, two.safeEdges, to));
}
BENCHMARK(BM_AlignedEdgesAlone)->Unit(benchmark::kMicrosecond);

void BM_InStepOffsetAlone(benchmark::State& state) {
  const TwoTexts& two = texts();
  const std::vector<qreal> from = pageEdgeYs(two.originalEdges, two.original, originalWidth);
  const std::vector<qreal> to = pageEdgeYs(two.safeEdges, two.safe, safeWidth);
  const PairedHeights paired = alignedEdges(two.originalEdges, from, two.safeEdges, to);
  const qreal fromExtent = from.back() + 500;
  const qreal toExtent = to.back() + 500;
  std::int64_t step = 0;
  for (auto _ : state) {
    const qreal offset = static_cast<qreal>((step++ * 7919) % 100'000) / 100'000 * fromExtent;
    benchmark::DoNotOptimize(inStepOffset(paired.from, paired.to, offset, fromExtent, toExtent));
  }
}
BENCHMARK(BM_InStepOffsetAlone)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
