/*
 * Paints text marks in two passes, background fills and underlines. Both passes take the kept
 * marks that meet the laid-out text, ask that text for their boxes or baselines within the area's
 * top and bottom, and look up each style through the mark's index, with focus taken into account.
 * Baselines are joined along a row before they are stroked.
 */
#include "widgets/document_text/mark_painter.h"

#include "core/text_geometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillet::app {

namespace {

// Below the baseline, where the underline's middle runs.
constexpr qreal underlineDrop = 2.5;
// The wave: how far it swings each way, and half its length.
constexpr qreal waveSwing = 1.25;
constexpr qreal halfWave = 2.5;

// The baselines of runs that meet on one row joined, so a line does not
// break where a mark's text changes font.
std::vector<QLineF> joined(std::vector<QLineF> baselines) {
  // Sorting by row, then by left end, lets one pass compare each line with the last row alone.
  std::ranges::sort(baselines, [](const QLineF& a, const QLineF& b) {
    return a.y1() != b.y1() ? a.y1() < b.y1() : a.x1() < b.x1();
  });
  std::vector<QLineF> rows;
  for (const QLineF& line : baselines) {
    // Gaps up to half a unit are bridged: 0–10 and 10.3–20 on one y become 0–20. The larger right
    // end is kept, so a run lying inside another doesn't shorten it.
    if (!rows.empty() && rows.back().y1() == line.y1() && line.x1() <= rows.back().x2() + 0.5) {
      rows.back().setP2(QPointF(std::max(rows.back().x2(), line.x2()), line.y1()));
      continue;
    }
    rows.push_back(line);
  }
  return rows;
}

void paintUnderline(QPainter& painter, const QLineF& baseline, const MarkStyle& style) {
  const qreal y = baseline.y1() + underlineDrop;
  QPen pen(style.underline, style.thickness, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  if (style.line == MarkStyle::Line::wavy) {
    QPainterPath wave(QPointF(baseline.x1(), y));
    bool up = true;
    for (qreal x = baseline.x1(); x < baseline.x2(); x += halfWave, up = !up) {
      const qreal next = std::min(x + halfWave, baseline.x2());
      // A quadratic curve reaches half its control point's height, hence the doubling: 2.5 off the
      // line gives a swing of 1.25. The last piece is cut at the baseline's end.
      wave.quadTo(QPointF((x + next) / 2, y + (up ? -waveSwing : waveSwing) * 2), QPointF(next, y));
    }
    painter.strokePath(wave, pen);
    return;
  }
  if (style.line == MarkStyle::Line::dashed) pen.setDashPattern({3, 2});
  painter.setPen(pen);
  painter.drawLine(QLineF(baseline.x1(), y, baseline.x2(), y));
}

}  // namespace

// Both binary searches need `kept` in text order, by end and by start. Ends are exclusive, so a
// mark ending exactly at `first` is left out. The span points into `kept`.
std::span<const KeptMark> MarkPainter::inView(const LaidOutText& text) const {
  if (text.paragraphs().empty()) return {};
  const qsizetype first = text.paragraphs().front().start;
  const qsizetype last = text.length();
  const auto from =
      std::ranges::partition_point(kept, [&](const KeptMark& mark) { return mark.end <= first; });
  const auto to =
      std::partition_point(from, kept.end(), [&](const KeptMark& mark) { return mark.start < last; });
  return {from, to};
}

void MarkPainter::paintFills(QPainter& painter, const LaidOutText& text, const QRectF& area) const {
  for (const KeptMark& mark : inView(text)) {
    const std::vector<QRectF> boxes = text.boxesOf(mark.start, mark.end, area.top(), area.bottom());
    if (boxes.empty()) continue;
    // Offsets come from the kept mark, but style comes from `marks`, so `index` must be valid
    // there.
    const TextMark& given = marks[mark.index];
    const QColor fill = markStyle(given, isFocused(given, focus)).background;
    for (const QRectF& box : paintedOnce(boxes)) painter.fillRect(box, fill);
  }
}

void MarkPainter::paintUnderlines(QPainter& painter, const LaidOutText& text, const QRectF& area) const {
  // Restoring afterwards keeps the antialiasing and pen from reaching later painting.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const KeptMark& mark : inView(text)) {
    std::vector<QLineF> baselines = text.baselinesOf(mark.start, mark.end, area.top(), area.bottom());
    if (baselines.empty()) continue;
    const TextMark& given = marks[mark.index];
    const MarkStyle style = markStyle(given, isFocused(given, focus));
    for (const QLineF& baseline : joined(std::move(baselines))) paintUnderline(painter, baseline, style);
  }
  painter.restore();
}

}  // namespace quillet::app
