// The Original text of a 4 MiB document with 5,000 marks in a 1280×720
// window: the first screen after the text arrives (goal: within 150 ms),
// layout and paint of a screenful after a scroll step (goal: under 8 ms
// median, 16 ms at the 95th percentile), Ctrl+End and a jump to the middle
// (goal: under 50 ms), and the longest stall of the UI thread while the
// heights are learnt in idle slices (goal: none over 50 ms).
#include "offscreen_main.h"

#include "lookup_app_localizations.h"
#include "widgets/document_text/original_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace quillet::app;

namespace {

constexpr qsizetype textUnits = 4 * 1024 * 1024;
constexpr int markCount = 5'000;
constexpr QSize window(1280, 720);

// A document as the core gives one: short and long lines, paragraphs that
// wrap, a line of Arabic now and then, an emoji, a form feed every 60 lines.
QString document(int seed) {
  static const QString lines[] = {
      u"The contract between the parties is signed on the date below by both of them."_s,
      u"Anna Berg, Main Street 5, 10115 Berlin — customer number 4711-0815."_s,
      u"قال محمد الأحمد إن العقد جاهز للتوقيع في نهاية الأسبوع."_s,
      u"Call 😀Zoë Lind at +46 70 123 45 67 about the invoice."_s,
      u"A paragraph that runs on for a while, as paragraphs in letters and reports do, without a line "
      u"break of its own, so that the column wraps it over several rows at any width a window may have, "
      u"and then some more words follow to make it longer still."_s,
      u""_s,
      u"IBAN DE44 5001 0517 5407 3249 31, BIC INGDDEFFXXX."_s,
  };
  QString text;
  text.reserve(textUnits + 512);
  for (int i = 0; text.size() < textUnits; ++i) {
    text += lines[(i * 7 + seed) % std::size(lines)];
    text += i % 60 == 59 ? u"\n\f"_s : u"\n"_s;
  }
  text.truncate(textUnits);
  return text;
}

std::vector<TextMark> marksOf(const QString& text) {
  std::vector<TextMark> marks;
  const qsizetype step = text.size() / markCount;
  for (int i = 0; i < markCount; ++i) {
    const qsizetype start = i * step + 5;
    const auto look = static_cast<TextMark::Look>(i % 3);
    marks.push_back({start, start + 9, look, i % 2 == 0});
  }
  return marks;
}

// The same document with its line feeds turned into spaces: one paragraph.
QString oneParagraph(QString text) { return text.replace(u'\n', u' '); }

// Two documents of each shape, so that each text a view is given is new to it.
struct Texts {
  QString text[4] = {document(0), document(3), oneParagraph(document(0)), oneParagraph(document(3))};
  std::vector<TextMark> marks[4] = {marksOf(text[0]), marksOf(text[1]), marksOf(text[2]), marksOf(text[3])};
};

const Texts& texts() {
  static const Texts made;
  return made;
}

std::unique_ptr<OriginalText> view() {
  auto made = std::make_unique<OriginalText>(*quillet::lookupAppLocalizations(QLocale(u"en"_s)));
  made->resize(window);
  return made;
}

void paint(OriginalText& view, QImage& image) { view.viewport()->render(&image); }

void show(OriginalText& view, int which) {
  view.setText(texts().text[which]);
  view.setMarks(texts().marks[which]);
}

double elapsedMs(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

void percentiles(benchmark::State& state, std::vector<double> times) {
  std::ranges::sort(times);
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
  state.counters["max_ms"] = times.back();
}

// Argument 0: a document of lines; 1: the same as one paragraph.
void BM_FirstScreen(benchmark::State& state) {
  texts();
  const auto original = view();
  QImage image(window, QImage::Format_ARGB32_Premultiplied);
  const int shape = static_cast<int>(state.range(0)) * 2;
  int which = 0;
  std::vector<double> times;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    which ^= 1;
    show(*original, shape + which);
    paint(*original, image);
    const double ms = elapsedMs(clock);
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
  }
  percentiles(state, times);
}
BENCHMARK(BM_FirstScreen)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One wheel notch (three rows) down, or up from the middle, each time onto
// rows whose heights are still estimates.
void BM_ScrollStep(benchmark::State& state) {
  const bool up = state.range(0) != 0;
  const auto original = view();
  QImage image(window, QImage::Format_ARGB32_Premultiplied);
  show(*original, 0);
  QScrollBar* bar = original->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  paint(*original, image);
  std::vector<double> times;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    bar->setValue(bar->value() + (up ? -3 : 3) * bar->singleStep());
    paint(*original, image);
    const double ms = elapsedMs(clock);
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
  }
  percentiles(state, times);
}
BENCHMARK(BM_ScrollStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// Each time a text new to the view, its first screen painted, then the time
// that `go` and the paint after it take.
template <typename Go>
void timeAfterTheFirstScreen(benchmark::State& state, Go go) {
  const auto original = view();
  QImage image(window, QImage::Format_ARGB32_Premultiplied);
  int which = 0;
  std::vector<double> times;
  for (auto _ : state) {
    show(*original, which ^= 1);
    paint(*original, image);
    QElapsedTimer clock;
    clock.start();
    go(*original);
    paint(*original, image);
    const double ms = elapsedMs(clock);
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
  }
  percentiles(state, times);
}

void BM_EndOfText(benchmark::State& state) {
  timeAfterTheFirstScreen(state, [](OriginalText& original) {
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(&original, &end);
  });
}
BENCHMARK(BM_EndOfText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_JumpToTheMiddle(benchmark::State& state) {
  timeAfterTheFirstScreen(state, [](OriginalText& original) {
    QScrollBar* bar = original.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
  });
}
BENCHMARK(BM_JumpToTheMiddle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The window shown, the event loop runs until every height is known; a
// zero-interval probe finds the longest time the loop was away.
void BM_HeightsLearntInIdleSlices(benchmark::State& state) {
  for (auto _ : state) {
    const auto original = view();
    original->show();
    show(*original, 0);
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceProbe;
    sinceProbe.start();
    double longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      longest = std::max(longest, elapsedMs(sinceProbe));
      sinceProbe.restart();
    });
    probe.start(0);
    while (!original->heightsMeasured()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    state.SetIterationTime(elapsedMs(clock) / 1e3);
    state.counters["longest_stall_ms"] = longest;
  }
}
BENCHMARK(BM_HeightsLearntInIdleSlices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
