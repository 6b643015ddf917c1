/*
 * Fills the selection's boxes, taken through paintedOnce and shifted into the painted area, with
 * one colour.
 */
#include "widgets/document_text/paint_selection_once.h"

#include "core/palette.h"
#include "core/text_geometry.h"

#include <QPainter>

namespace quillet::app {

QColor selectionColour() {
  QColor colour = QColor::fromRgba(Qc::link);
  colour.setAlphaF(0.4f);
  return colour;
}

void PaintSelectionOnce::paint(QPainter& painter, const LaidOutText& text, qsizetype start, qsizetype end,
                               QPointF shift, const QRectF& damaged) const {
  if (start < 0 || end < 0 || start == end) return;
  // The boxes are asked for in the text's own coordinates: with a shift of 30 down, damage from
  // 100 to 200 becomes 70 to 170.
  const std::vector<QRectF> boxes =
      text.boxesOf(start, end, damaged.top() - shift.y(), damaged.bottom() - shift.y());
  for (const QRectF& box : paintedOnce(boxes)) {
    const QRectF placed = box.translated(shift);
    if (placed.intersects(damaged)) painter.fillRect(placed, colour_);
  }
}

}  // namespace quillet::app
