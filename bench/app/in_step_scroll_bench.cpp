// Wheel-scrolling the two columns of a 2,000-page document in step: each
// wheel notch over the Original column moves it, the Safe column follows to
// the same page, and both are painted, as one frame (goal: the longest frame
// under 16 ms). The notches run down from the top, then up from the middle,
// mostly onto rows whose heights are still estimates; a second benchmark
// times the mapping of one scroll event alone.
#include "offscreen_main.h"

#include "core/marked_places.h"
#include "core/text_geometry.h"
#include "lookup_app_localizations.h"
#include "screens/workspace/in_step_scroll.h"
#include "widgets/document_text/original_text.h"
#include "widgets/document_text/safe_text.h"
#include "thread_cpu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace quillet::app;

namespace {

constexpr int pageCount = 2'000;
constexpr int linesPerPage = 40;
constexpr QSize column(600, 640);

// The document's own text, a form feed before each page after the first,
// and the text that would leave: the same pages with tokens for the names
// and a line feed where each form feed was.
struct TwoTexts {
  QString original;
  std::vector<TextMark> marks;
  QString safe;
  std::vector<PageStart> safeEdges;
};

TwoTexts twoTexts() {
  TwoTexts texts;
  const QString line = u"Anna Berg signed the lease for the flat on Kungsgatan %1 in March.\n"_s;
  const QString safeLine = u"__PERSON_1__ signed the lease for the flat on __ADDRESS_1__ in March.\n"_s;
  for (int page = 1; page <= pageCount; ++page) {
    if (page > 1) {
      texts.original += u'\f';
      texts.safeEdges.push_back({texts.safe.size(), static_cast<quint32>(page)});
      texts.safe += u'\n';
    }
    for (int i = 0; i < linesPerPage; ++i) {
      texts.marks.push_back({texts.original.size(), texts.original.size() + 9, TextMark::Look::protectedOtherwise});
      texts.original += line.arg(i + 1);
      texts.safe += safeLine;
    }
  }
  return texts;
}

const TwoTexts& texts() {
  static const TwoTexts made = twoTexts();
  return made;
}

struct Columns {
  std::unique_ptr<OriginalText> original;
  std::unique_ptr<SafeText> safe;
  std::unique_ptr<InStepScroll> inStep;
};

Columns twoColumns() {
  const quillet::AppLocalizations sentences = *quillet::lookupAppLocalizations(QLocale(u"en"_s));
  Columns made{std::make_unique<OriginalText>(sentences), std::make_unique<SafeText>(sentences),
               std::make_unique<InStepScroll>([] { return true; })};
  made.original->resize(column);
  made.safe->resize(column);
  made.original->setText(texts().original);
  made.original->setMarks(texts().marks);
  made.safe->setText(texts().safe);
  made.safe->setPageEdges(texts().safeEdges);
  made.inStep->setColumns(made.original.get(), made.safe.get());
  return made;
}

void wheel(QWidget& viewport, int notches) {
  const QPointF at(column.width() / 2.0, column.height() / 2.0);
  QWheelEvent event(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&viewport, &event);
}

double elapsedMs(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

void BM_WheelInStep(benchmark::State& state) {
  const bool up = state.range(0) != 0;
  Columns columns = twoColumns();
  QImage left(column, QImage::Format_ARGB32_Premultiplied);
  QImage right(column, QImage::Format_ARGB32_Premultiplied);
  if (up) columns.original->scrollTopTo(columns.original->largestScrollTop() / 2);
  columns.original->viewport()->render(&left);
  columns.safe->viewport()->render(&right);
  std::vector<double> times;
  double mostCpu = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    const double cpuFrom = threadCpuMs();
    clock.start();
    wheel(*columns.original->viewport(), up ? -1 : 1);
    columns.original->viewport()->render(&left);
    columns.safe->viewport()->render(&right);
    const double ms = elapsedMs(clock);
    mostCpu = std::max(mostCpu, threadCpuMs() - cpuFrom);
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
    // The leader lets go on the next turn of the event loop.
    QCoreApplication::processEvents();
  }
  std::ranges::sort(times);
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
  state.counters["longest_frame_ms"] = times.back();
  // The frame's own work, without the waits for a CPU of a busy machine.
  state.counters["most_cpu_ms"] = mostCpu;
  state.counters["safe_top"] = columns.safe->scrollTop();
}
BENCHMARK(BM_WheelInStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// One scroll event's mapping with the heights kept: the follower already
// stands where it should, so only the pairing and the offset are worked out.
void BM_MappingOneEvent(benchmark::State& state) {
  Columns columns = twoColumns();
  columns.original->scrollTopTo(columns.original->largestScrollTop() / 3);
  QCoreApplication::processEvents();
  for (auto _ : state) columns.inStep->follow(InStepScroll::Side::left);
}
BENCHMARK(BM_MappingOneEvent)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
