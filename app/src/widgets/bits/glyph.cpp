#include "widgets/bits/glyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillet::app {

namespace {

// Every glyph is drawn on a 16-unit square and scaled to the box.
constexpr qreal grid = 16;

void drawInfo(QPainter& painter) {
  painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  painter.drawLine(QPointF(8, 7.2), QPointF(8, 11.5));
  painter.setBrush(painter.pen().color());
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(8, 4.9), 0.95, 0.95);
}

void drawCopy(QPainter& painter) {
  painter.drawRoundedRect(QRectF(5.5, 5.5, 8.5, 9), 1.6, 1.6);
  QPainterPath back;
  back.moveTo(3.5, 11);
  back.lineTo(3.5, 3.2);
  back.quadTo(3.5, 1.8, 4.9, 1.8);
  back.lineTo(10.5, 1.8);
  painter.drawPath(back);
}

void drawCheck(QPainter& painter) { painter.drawPolyline(QPolygonF{{2.8, 8.6}, {6.3, 12}, {13.4, 4.2}}); }

}  // namespace

void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour) {
  const qreal side = std::min(box.width(), box.height());
  if (side <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / grid, side / grid);
  painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::info: drawInfo(painter); break;
    case Glyph::copy: drawCopy(painter); break;
    case Glyph::check: drawCheck(painter); break;
  }
  painter.restore();
}

}  // namespace quillet::app
