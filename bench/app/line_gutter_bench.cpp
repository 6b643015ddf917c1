// The line gutter of a long text: painting what one 1280×720 window shows of
// it (goal: under 2 ms), through the widget and through its painter alone,
// and working out the lines' tops from a laid-out text.
#include "offscreen_main.h"

#include "core/laid_out_text.h"
#include "widgets/line_gutter/gutter_layout.h"
#include "widgets/line_gutter/line_gutter.h"

#include <QImage>
#include <QPainter>

#include <memory>

using namespace quillet::app;

namespace {

constexpr int lineCount = 100'000;
constexpr int viewportHeight = 720;

// No text is laid out here: the tops are evenly spaced, line i at slot * i, and the height ends
// one slot below the last top, so the gutter's cost is measured apart from any layout.
std::shared_ptr<const GutterLayout> longText() {
  auto lines = std::make_shared<GutterLayout>();
  const qreal slot = documentTextStyle().lineHeight;
  for (int i = 0; i < lineCount; ++i) lines->tops.push_back(slot * i);
  lines->height = slot * lineCount;
  return lines;
}

// Scroll positions spread over the text, so no two paints see the same lines.
qreal scrolledTo(std::int64_t step, const GutterLayout& lines) {
  // 7919 shares no factor with 100,000, so the remainder takes every value once before it repeats:
  // step 1 gives 7919, or 0.07919 of the way down. Taking the viewport off the height keeps the
  // lowest window inside the text.
  return static_cast<qreal>((step * 7919) % lineCount) / lineCount * (lines.height - viewportHeight);
}

void BM_GutterViewportWidget(benchmark::State& state) {
  const auto lines = longText();
  LineGutter gutter;
  gutter.setLines([lines] { return lines; });
  gutter.setHeldLines(HeldLines{40'000, 40'020});
  // The widget is as tall as the whole text, and the region passed to render picks out the one
  // window to paint.
  gutter.resize(LineGutter::gutterWidth, static_cast<int>(lines->height));
  QImage window(1280, viewportHeight, QImage::Format_ARGB32_Premultiplied);
  std::int64_t step = 0;
  for (auto _ : state) {
    const int top = static_cast<int>(scrolledTo(step++, *lines));
    // The region's top left lands at the image's origin. The empty flags leave out the window
    // background and child widgets.
    gutter.render(&window, QPoint(), QRegion(0, top, LineGutter::gutterWidth, viewportHeight),
                  QWidget::RenderFlags());
    benchmark::DoNotOptimize(window.constBits());
  }
}
BENCHMARK(BM_GutterViewportWidget)->Unit(benchmark::kMicrosecond);

void BM_GutterViewportPainter(benchmark::State& state) {
  const auto lines = longText();
  QImage window(1280, viewportHeight, QImage::Format_ARGB32_Premultiplied);
  std::int64_t step = 0;
  for (auto _ : state) {
    const qreal top = scrolledTo(step++, *lines);
    QPainter painter(&window);
    // Moves text row `top` to image row 0. The clip is set after this, so it is given in text
    // coordinates, as the painter's own rectangle is.
    painter.translate(0, -top);
    const QRectF clip(0, top, LineGutter::gutterWidth, viewportHeight);
    painter.setClipRect(clip);
    GutterPainter{lines.get(), HeldLines{40'000, 40'020}, Qt::LeftToRight}.paint(
        painter, LineGutter::gutterWidth, clip);
  }
}
BENCHMARK(BM_GutterViewportPainter)->Unit(benchmark::kMicrosecond);

void BM_LinesOfALaidOutText(benchmark::State& state) {
  QString text;
  for (int i = 0; i < lineCount; ++i)
    text += QStringLiteral("Line %1 of a long text, with a few words on it.\n").arg(i);
  // Laid out once, outside the loop, so that only linesOf is timed.
  const ColumnTextLayout layout(text, documentTextStyle(), 600);
  for (auto _ : state) benchmark::DoNotOptimize(linesOf(layout.laidOut(), text));
}
BENCHMARK(BM_LinesOfALaidOutText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
