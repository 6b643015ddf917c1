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

void drawEye(QPainter& painter) {
  QPainterPath lids;
  lids.moveTo(1.5, 8);
  lids.quadTo(8, 1.2, 14.5, 8);
  lids.quadTo(8, 14.8, 1.5, 8);
  painter.drawPath(lids);
  painter.drawEllipse(QPointF(8, 8), 2.3, 2.3);
}

void drawEyeStruck(QPainter& painter) {
  drawEye(painter);
  painter.drawLine(QPointF(2.6, 13.4), QPointF(13.4, 2.6));
}

void drawDocument(QPainter& painter) {
  QPainterPath page;
  page.moveTo(9.6, 1.8);
  page.lineTo(4.2, 1.8);
  page.quadTo(3, 1.8, 3, 3);
  page.lineTo(3, 13);
  page.quadTo(3, 14.2, 4.2, 14.2);
  page.lineTo(11.8, 14.2);
  page.quadTo(13, 14.2, 13, 13);
  page.lineTo(13, 5.2);
  page.closeSubpath();
  painter.drawPath(page);
  painter.drawPolyline(QPolygonF{{9.6, 1.8}, {9.6, 5.2}, {13, 5.2}});
  painter.drawLine(QPointF(5.6, 8.6), QPointF(10.4, 8.6));
  painter.drawLine(QPointF(5.6, 11.2), QPointF(10.4, 11.2));
}

void drawSearch(QPainter& painter) {
  painter.drawEllipse(QPointF(6.8, 6.8), 4.6, 4.6);
  painter.drawLine(QPointF(10.2, 10.2), QPointF(14, 14));
}

void drawForward(QPainter& painter) {
  painter.drawLine(QPointF(2.5, 8), QPointF(13, 8));
  painter.drawPolyline(QPolygonF{{8.8, 3.8}, {13, 8}, {8.8, 12.2}});
}

void drawCross(QPainter& painter) {
  painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

}  // namespace

void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour,
                Qt::LayoutDirection direction) {
  const qreal side = std::min(box.width(), box.height());
  if (side <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / grid, side / grid);
  if (glyph == Glyph::forward && direction == Qt::RightToLeft) {
    painter.translate(grid, 0);
    painter.scale(-1, 1);
  }
  painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::info: drawInfo(painter); break;
    case Glyph::copy: drawCopy(painter); break;
    case Glyph::check: drawCheck(painter); break;
    case Glyph::eye: drawEye(painter); break;
    case Glyph::eyeStruck: drawEyeStruck(painter); break;
    case Glyph::document: drawDocument(painter); break;
    case Glyph::search: drawSearch(painter); break;
    case Glyph::forward: drawForward(painter); break;
    case Glyph::cross: drawCross(painter); break;
  }
  painter.restore();
}

}  // namespace quillet::app
