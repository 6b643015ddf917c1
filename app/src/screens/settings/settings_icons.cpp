/*
 * Paints line icons as strokes, so one set of coordinates serves every size and colour.
 * paintSettingsIcon is the way in: it maps a 16-unit square onto the middle of the caller's box,
 * sets the pen and an empty brush, and calls the drawing function that matches the icon. Those
 * functions work in grid units and rely on that transform, pen and brush being set before they
 * run.
 */
#include "screens/settings/settings_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillet::app {

namespace {

// Every icon is drawn on a 16-unit square and scaled to the box.
constexpr qreal grid = 16;

void drawHub(QPainter& painter) {
  const QPointF centre(8, 8.6);
  const QPointF ends[] = {{8, 2.4}, {2.6, 12.8}, {13.4, 12.8}};
  for (const QPointF& end : ends) {
    // A spoke stops at 0.62 of the way, short of the outer ring: the upper one ends at y 4.756,
    // while its ring reaches down to y 4.
    painter.drawLine(centre, centre + (end - centre) * 0.62);
    painter.drawEllipse(end, 1.6, 1.6);
  }
  painter.drawEllipse(centre, 2.1, 2.1);
}

void drawShield(QPainter& painter) {
  QPainterPath shield;
  shield.moveTo(8, 1.6);
  shield.lineTo(13.4, 3.6);
  shield.lineTo(13.4, 7.6);
  shield.cubicTo(13.4, 11, 11, 13.4, 8, 14.6);
  shield.cubicTo(5, 13.4, 2.6, 11, 2.6, 7.6);
  shield.lineTo(2.6, 3.6);
  shield.closeSubpath();
  painter.drawPath(shield);
}

void drawTranslate(QPainter& painter) {
  // A script sign on the left, a Latin A on the right.
  painter.drawLine(QPointF(1.8, 3.4), QPointF(8.2, 3.4));
  painter.drawLine(QPointF(5, 1.8), QPointF(5, 3.4));
  QPainterPath stroke;
  stroke.moveTo(7, 3.4);
  stroke.cubicTo(6.4, 6.6, 4.4, 8.8, 2, 10);
  painter.drawPath(stroke);
  painter.drawLine(QPointF(4, 5.6), QPointF(7.8, 9.4));
  painter.drawPolyline(QPolygonF{{8.4, 14.4}, {11.2, 7}, {14, 14.4}});
  // The ends lie on the two legs: at y 11.8 these stand at about x 9.38 and 13.02.
  painter.drawLine(QPointF(9.4, 11.8), QPointF(13, 11.8));
}

void drawLock(QPainter& painter) {
  painter.drawRoundedRect(QRectF(3, 7, 10, 7.4), 1.4, 1.4);
  QPainterPath shackle;
  shackle.moveTo(5.2, 7);
  shackle.lineTo(5.2, 5);
  // The sweep is negative because Qt counts angles anticlockwise: from the left point (5.2, 5) it
  // goes over the top to (10.8, 5). A positive one would hang the bow downwards.
  shackle.arcTo(QRectF(5.2, 2.2, 5.6, 5.6), 180, -180);
  shackle.lineTo(10.8, 7);
  painter.drawPath(shackle);
}

void drawLayers(QPainter& painter) {
  painter.drawPolygon(QPolygonF{{8, 1.8}, {14.4, 5.2}, {8, 8.6}, {1.6, 5.2}});
  // The lower sheets show just their front edges, each 3 units further down, as the sheet above
  // hides the rest.
  painter.drawPolyline(QPolygonF{{1.6, 8.2}, {8, 11.6}, {14.4, 8.2}});
  painter.drawPolyline(QPolygonF{{1.6, 11.2}, {8, 14.6}, {14.4, 11.2}});
}

void drawTune(QPainter& painter) {
  const qreal rows[] = {3.4, 8, 12.6};
  const qreal knobs[] = {10.6, 5.2, 9};
  for (int i = 0; i < 3; ++i) {
    // The line breaks at the knob's rim, since an unfilled knob would let it show through: in the
    // first row it runs from 2 to 9 and from 12.2 to 14.
    painter.drawLine(QPointF(2, rows[i]), QPointF(knobs[i] - 1.6, rows[i]));
    painter.drawLine(QPointF(knobs[i] + 1.6, rows[i]), QPointF(14, rows[i]));
    painter.drawEllipse(QPointF(knobs[i], rows[i]), 1.6, 1.6);
  }
}

void drawOpenInNew(QPainter& painter) {
  QPainterPath box;
  box.moveTo(7, 2.8);
  box.lineTo(3.8, 2.8);
  box.quadTo(2.6, 2.8, 2.6, 4);
  box.lineTo(2.6, 12.2);
  box.quadTo(2.6, 13.4, 3.8, 13.4);
  box.lineTo(12, 13.4);
  box.quadTo(13.2, 13.4, 13.2, 12.2);
  // The outline stays open at the top right corner, where the arrow passes out.
  box.lineTo(13.2, 9);
  painter.drawPath(box);
  painter.drawPolyline(QPolygonF{{9.6, 2.4}, {13.6, 2.4}, {13.6, 6.4}});
  painter.drawLine(QPointF(13.4, 2.6), QPointF(7.6, 8.4));
}

void drawPencil(QPainter& painter) {
  painter.drawPolygon(QPolygonF{{2.6, 13.4}, {3.2, 10.4}, {10.8, 2.8}, {13.2, 5.2}, {5.6, 12.8}});
  // Parallel to the pencil's end, with both ends on its long edges.
  painter.drawLine(QPointF(9.2, 4.4), QPointF(11.6, 6.8));
}

void drawBin(QPainter& painter) {
  painter.drawLine(QPointF(2.4, 4), QPointF(13.6, 4));
  painter.drawPolyline(QPolygonF{{6, 4}, {6, 2.2}, {10, 2.2}, {10, 4}});
  QPainterPath body;
  body.moveTo(3.8, 4);
  body.lineTo(4.6, 13.2);
  body.quadTo(4.7, 14.2, 5.7, 14.2);
  body.lineTo(10.3, 14.2);
  body.quadTo(11.3, 14.2, 11.4, 13.2);
  body.lineTo(12.2, 4);
  painter.drawPath(body);
  painter.drawLine(QPointF(6.7, 6.6), QPointF(6.9, 11.6));
  painter.drawLine(QPointF(9.3, 6.6), QPointF(9.1, 11.6));
}

}  // namespace

void paintSettingsIcon(QPainter& painter, SettingsIcon icon, const QRectF& box, const QColor& colour) {
  const qreal side = std::min(box.width(), box.height());
  // An empty box draws nothing, and leaving before save() keeps save and restore paired.
  if (side <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The square is centred in the longer direction: a box 32 by 20 gives a side of 20, starting 6
  // from the left, at a scale of 1.25.
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / grid, side / grid);
  // The width is in grid units and grows with the icon: 1.4 becomes 1.75 pixels at a side of 20.
  painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  switch (icon) {
    case SettingsIcon::hub: drawHub(painter); break;
    case SettingsIcon::shield: drawShield(painter); break;
    case SettingsIcon::translate: drawTranslate(painter); break;
    case SettingsIcon::lock: drawLock(painter); break;
    case SettingsIcon::layers: drawLayers(painter); break;
    case SettingsIcon::tune: drawTune(painter); break;
    case SettingsIcon::openInNew: drawOpenInNew(painter); break;
    case SettingsIcon::pencil: drawPencil(painter); break;
    case SettingsIcon::bin: drawBin(painter); break;
  }
  painter.restore();
}

}  // namespace quillet::app
