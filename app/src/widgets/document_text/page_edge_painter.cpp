/*
 * Walks the page edges and their heights in step and draws those that the damaged rectangle
 * reaches. Each label is measured first, because the line gets only the width that the label and
 * the gap leave. The painter's font and pen are put back at the end.
 */
#include "widgets/document_text/page_edge_painter.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/painted_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillet::app {

namespace {

constexpr qreal labelSize = 11;
constexpr qreal labelLineHeight = labelSize * 1.4;
constexpr qreal labelGap = 20;  // between the line's end and the label

QFont labelFont() {
  QFont font = fontOfSize(labelSize);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  return font;
}

}  // namespace

PageEdgePainter::PageEdgePainter(AppLocalizations sentences) : sentences_(std::move(sentences)) {}

void PageEdgePainter::paint(QPainter& painter, std::span<const PageStart> edges,
                            std::span<const qreal> heights, qreal width, const QRectF& damaged,
                            Qt::LayoutDirection direction) const {
  const QFont font = labelFont();
  const QFontMetricsF metrics(font);
  const bool rightToLeft = direction == Qt::RightToLeft;
  painter.save();
  painter.setFont(font);
  // The shorter span sets the count, so unequal lengths read past neither.
  const std::size_t count = std::min(edges.size(), heights.size());
  for (std::size_t i = 0; i < count; ++i) {
    const qreal y = heights[i];
    // NaN fails every comparison and would slip through, so it is tested by itself. The label is
    // taller than the line and sets the reach: at y = 100 it covers 92.3 to 107.7.
    if (std::isnan(y) || y + labelLineHeight / 2 < damaged.top() ||
        y - labelLineHeight / 2 > damaged.bottom()) {
      continue;
    }
    const QString label = sentences_.pageNumber(edges[i].page);
    const qreal labelWidth = metrics.horizontalAdvance(label);
    // With a width of 300 and a label of 40 the line is 240 long, starting at 0, or at 60 right to
    // left. A column too narrow for both gets no line, never a negative length.
    const qreal lineLength = std::max<qreal>(0, width - labelWidth - labelGap);
    painter.fillRect(QRectF(rightToLeft ? width - lineLength : 0, y - 0.5, lineLength, 1),
                     QColor::fromRgba(Qc::hairline));
    const QRectF labelBox(rightToLeft ? 0 : width - labelWidth, y - labelLineHeight / 2, labelWidth,
                          labelLineHeight);
    painter.setPen(QColor::fromRgba(Qc::caption));
    paintText(painter, labelBox, Qt::AlignCenter | Qt::TextDontClip, label);
  }
  painter.restore();
}

}  // namespace quillet::app
