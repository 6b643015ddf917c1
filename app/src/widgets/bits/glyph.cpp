/*
 * Draws small line icons from vector shapes. paintGlyph() is the way in: it maps a 16-unit square
 * onto the middle of the box, mirrors it where the text direction asks for it, sets an outline pen
 * with no fill, and hands over to the drawing function of the glyph. Those functions work in grid
 * units and count on that pen and brush. They may leave both changed, because paintGlyph() saves
 * the painter before and restores it after.
 */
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
  // The order matters: the brush takes the pen's colour before the pen is dropped, as setting a
  // bare style resets the colour. The dot comes last because nothing after it would get an
  // outline.
  painter.setBrush(painter.pen().color());
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(8, 4.9), 0.95, 0.95);
}

void drawCopy(QPainter& painter) {
  painter.drawRoundedRect(QRectF(5.5, 5.5, 8.5, 9), 1.6, 1.6);
  // With no fill to hide what lies behind the front sheet, only the part of the back one that
  // shows is drawn, as an open path.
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
  // The curve goes only half way to its control point: aimed at 1.2 from 8, the upper lid peaks at
  // 4.6. The lower one mirrors it and reaches 11.4.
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
  // Closing the path draws the slanting edge from (13, 5.2) back to (9.6, 1.8); the polyline below
  // adds the folded corner under it.
  page.closeSubpath();
  painter.drawPath(page);
  painter.drawPolyline(QPolygonF{{9.6, 1.8}, {9.6, 5.2}, {13, 5.2}});
  painter.drawLine(QPointF(5.6, 8.6), QPointF(10.4, 8.6));
  painter.drawLine(QPointF(5.6, 11.2), QPointF(10.4, 11.2));
}

void drawPlus(QPainter& painter) {
  painter.drawLine(QPointF(8, 3), QPointF(8, 13));
  painter.drawLine(QPointF(3, 8), QPointF(13, 8));
}

void drawCross(QPainter& painter) {
  painter.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
  painter.drawLine(QPointF(11.8, 4.2), QPointF(4.2, 11.8));
}

void drawLock(QPainter& painter) {
  painter.drawRoundedRect(QRectF(3, 7.2, 10, 7.3), 1.5, 1.5);
  QPainterPath shackle;
  shackle.moveTo(5.3, 7.2);
  shackle.lineTo(5.3, 5);
  // The legs stand on the body's top edge at 7.2. The bow peaks at 2.3, not at the 1.4 of its
  // control points.
  shackle.cubicTo(5.3, 1.4, 10.7, 1.4, 10.7, 5);
  shackle.lineTo(10.7, 7.2);
  painter.drawPath(shackle);
}

void drawSearch(QPainter& painter) {
  painter.drawEllipse(QPointF(6.8, 6.8), 4.3, 4.3);
  // The ring crosses the diagonal at about 9.84, so the handle starts just outside it and its
  // round cap closes the join.
  painter.drawLine(QPointF(10, 10), QPointF(14, 14));
}

// The two shapes mirror each other about x = 8, so a change to one needs its counterpart 16 - x in
// the other.
void drawChevron(QPainter& painter, bool left) {
  if (left) {
    painter.drawPolyline(QPolygonF{{10, 3}, {5, 8}, {10, 13}});
  } else {
    painter.drawPolyline(QPolygonF{{6, 3}, {11, 8}, {6, 13}});
  }
}

// Two rounded links on the diagonal; parted, a gap opens between them.
void drawLink(QPainter& painter, bool broken) {
  // Whole, the links run from -7 to 0.4 and from -0.4 to 7, overlapping by 0.8. Broken, they end
  // at -1 and start at 1, leaving 2 units open.
  const qreal gap = broken ? 1.4 : 0;
  painter.save();
  // With the origin in the middle, the turn keeps the links centred and both can be laid out along
  // the x axis.
  painter.translate(8, 8);
  painter.rotate(-45);
  painter.drawRoundedRect(QRectF(-7 - gap, -2.6, 7.4, 5.2), 2.6, 2.6);
  painter.drawRoundedRect(QRectF(-0.4 + gap, -2.6, 7.4, 5.2), 2.6, 2.6);
  painter.restore();
}

void drawHelp(QPainter& painter) {
  painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  QPainterPath hook;
  hook.moveTo(5.9, 6.2);
  hook.cubicTo(5.9, 3.6, 10.2, 3.6, 10.2, 6.2);
  // The control points on either side of (10.2, 6.2) share its x, so the two curves meet without a
  // corner.
  hook.cubicTo(10.2, 7.8, 8, 7.9, 8, 9.6);
  painter.drawPath(hook);
  painter.setBrush(painter.pen().color());
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(8, 11.9), 0.95, 0.95);
}

void drawUndo(QPainter& painter) {
  QPainterPath hook;
  hook.moveTo(3, 6.5);
  hook.lineTo(10, 6.5);
  hook.cubicTo(14.5, 6.5, 14.5, 13.5, 10, 13.5);
  hook.lineTo(6.5, 13.5);
  painter.drawPath(hook);
  // The arrowhead's tip is the point where the hook starts, so the two must move together.
  painter.drawPolyline(QPolygonF{{6, 3.5}, {3, 6.5}, {6, 9.5}});
}

void drawRefresh(QPainter& painter) {
  QPainterPath ring;
  // Without this move, arcTo() would first draw a line from the path's origin to the ring.
  ring.arcMoveTo(QRectF(2.5, 2.5, 11, 11), 60);
  // Degrees run counter-clockwise from three o'clock: starting at 60 and sweeping 300 leaves the
  // last 60 open, with the arrowhead at the starting end.
  ring.arcTo(QRectF(2.5, 2.5, 11, 11), 60, 300);
  painter.drawPath(ring);
  painter.drawPolyline(QPolygonF{{10.6, 1.4}, {10.9, 3.8}, {8.4, 4.4}});
}

void drawArrowToEnd(QPainter& painter) {
  painter.drawLine(QPointF(2.5, 8), QPointF(13, 8));
  painter.drawPolyline(QPolygonF{{8.8, 3.8}, {13, 8}, {8.8, 12.2}});
}

void drawChecklist(QPainter& painter) {
  painter.drawPolyline(QPolygonF{{1.8, 4.2}, {3.2, 5.6}, {5.6, 2.8}});
  // The second row repeats the first, tick and line, 6 units lower.
  painter.drawPolyline(QPolygonF{{1.8, 10.2}, {3.2, 11.6}, {5.6, 8.8}});
  painter.drawLine(QPointF(8, 4.3), QPointF(14.2, 4.3));
  painter.drawLine(QPointF(8, 10.3), QPointF(14.2, 10.3));
}

void drawPerson(QPainter& painter) {
  painter.drawEllipse(QPointF(8, 5), 2.8, 2.8);
  QPainterPath shoulders;
  shoulders.moveTo(2.5, 14.2);
  shoulders.cubicTo(2.5, 8.4, 13.5, 8.4, 13.5, 14.2);
  painter.drawPath(shoulders);
}

void drawKey(QPainter& painter) {
  painter.drawEllipse(QPointF(5, 8), 3, 3);
  // The shaft begins where the ring ends, at 5 + 3, and so does not run through its open middle.
  painter.drawLine(QPointF(8, 8), QPointF(14.2, 8));
  painter.drawLine(QPointF(12, 8), QPointF(12, 10.8));
  painter.drawLine(QPointF(14.2, 8), QPointF(14.2, 10.8));
}

void drawShield(QPainter& painter) {
  QPainterPath shield;
  // The outline is symmetrical about x = 8: each x on the right has 16 - x on the left, as 13.2
  // has 2.8 and 10.6 has 5.4.
  shield.moveTo(8, 1.6);
  shield.lineTo(13.2, 3.6);
  shield.lineTo(13.2, 7.6);
  shield.cubicTo(13.2, 11, 10.6, 13.2, 8, 14.4);
  shield.cubicTo(5.4, 13.2, 2.8, 11, 2.8, 7.6);
  shield.lineTo(2.8, 3.6);
  shield.closeSubpath();
  painter.drawPath(shield);
}

void drawChat(QPainter& painter) {
  QPainterPath bubble;
  bubble.moveTo(4.2, 2.5);
  bubble.lineTo(11.8, 2.5);
  bubble.quadTo(14, 2.5, 14, 4.7);
  bubble.lineTo(14, 9);
  bubble.quadTo(14, 11.2, 11.8, 11.2);
  // The tail belongs to the outline, so no line parts it from the bubble: the lower edge leaves at
  // x = 7, dips to (4, 14) and comes back at x = 4.
  bubble.lineTo(7, 11.2);
  bubble.lineTo(4, 14);
  bubble.lineTo(4, 11.2);
  bubble.quadTo(2, 11.2, 2, 9);
  bubble.lineTo(2, 4.7);
  bubble.quadTo(2, 2.5, 4.2, 2.5);
  painter.drawPath(bubble);
}

void drawReturnArrow(QPainter& painter) {
  QPainterPath bend;
  bend.moveTo(13, 3);
  bend.lineTo(13, 7.5);
  bend.quadTo(13, 10, 10.5, 10);
  bend.lineTo(3.5, 10);
  painter.drawPath(bend);
  painter.drawPolyline(QPolygonF{{6.5, 7}, {3.5, 10}, {6.5, 13}});
}

void drawCheckCircle(QPainter& painter) {
  painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  painter.drawPolyline(QPolygonF{{5, 8.3}, {7.2, 10.4}, {11.2, 5.8}});
}

void drawTune(QPainter& painter) {
  painter.drawLine(QPointF(2, 4.5), QPointF(14, 4.5));
  painter.drawLine(QPointF(2, 11.5), QPointF(14, 11.5));
  // The knobs are filled and drawn after the rails, so the rails do not show through them.
  painter.setBrush(QColor(Qt::white));
  painter.drawEllipse(QPointF(10.5, 4.5), 1.9, 1.9);
  painter.drawEllipse(QPointF(5.5, 11.5), 1.9, 1.9);
}

void drawSparkle(QPainter& painter) {
  QPainterPath star;
  star.moveTo(8, 1.5);
  // Control points only 0.8 from the centre on each axis pull the sides inwards, which makes the
  // four sharp tips.
  star.quadTo(8.8, 7.2, 14.5, 8);
  star.quadTo(8.8, 8.8, 8, 14.5);
  star.quadTo(7.2, 8.8, 1.5, 8);
  star.quadTo(7.2, 7.2, 8, 1.5);
  painter.drawPath(star);
}

void drawChevronDown(QPainter& painter) { painter.drawPolyline(QPolygonF{{4, 6}, {8, 10}, {12, 6}}); }

void drawCloud(QPainter& painter) {
  QPainterPath cloud;
  cloud.moveTo(4.5, 12.5);
  cloud.quadTo(1.5, 12.5, 1.5, 9.7);
  cloud.quadTo(1.5, 7, 4.3, 7);
  cloud.quadTo(5, 3.5, 8.5, 3.5);
  cloud.quadTo(11.8, 3.5, 12.2, 7);
  cloud.quadTo(14.5, 7.3, 14.5, 9.8);
  cloud.quadTo(14.5, 12.5, 11.8, 12.5);
  // Closing the path draws the flat base, from 11.8 back to 4.5.
  cloud.closeSubpath();
  painter.drawPath(cloud);
}

void drawCloudStruck(QPainter& painter) {
  drawCloud(painter);
  painter.drawLine(QPointF(2.6, 14.4), QPointF(13.4, 1.6));
}

void drawDash(QPainter& painter) { painter.drawLine(QPointF(4, 8), QPointF(12, 8)); }

void drawHub(QPainter& painter) {
  const QPointF centre(8, 8.6);
  const QPointF ends[] = {{8, 2.4}, {2.6, 12.8}, {13.4, 12.8}};
  for (const QPointF& end : ends) {
    // Each spoke stops at 62% of the way, short of the open ring at its end. The upper one ends at
    // about 4.76, and its round cap reaches about 4.0, the ring's lower edge.
    painter.drawLine(centre, centre + (end - centre) * 0.62);
    painter.drawEllipse(end, 1.6, 1.6);
  }
  painter.drawEllipse(centre, 2.1, 2.1);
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
  // The bar's ends, 9.4 and 13, are where the legs stand at a height of 11.8; moving a leg means
  // working them out again.
  painter.drawLine(QPointF(9.4, 11.8), QPointF(13, 11.8));
}

void drawLayers(QPainter& painter) {
  painter.drawPolygon(QPolygonF{{8, 1.8}, {14.4, 5.2}, {8, 8.6}, {1.6, 5.2}});
  // Of the two lower sheets only the front edges show: those of the top sheet, moved down by 3 and
  // then by 6.
  painter.drawPolyline(QPolygonF{{1.6, 8.2}, {8, 11.6}, {14.4, 8.2}});
  painter.drawPolyline(QPolygonF{{1.6, 11.2}, {8, 14.6}, {14.4, 11.2}});
}

void drawOpenInNew(QPainter& painter) {
  QPainterPath box;
  // The frame stays open from (7, 2.8) round to (13.2, 9), which leaves the upper right corner to
  // the arrow.
  box.moveTo(7, 2.8);
  box.lineTo(3.8, 2.8);
  box.quadTo(2.6, 2.8, 2.6, 4);
  box.lineTo(2.6, 12.2);
  box.quadTo(2.6, 13.4, 3.8, 13.4);
  box.lineTo(12, 13.4);
  box.quadTo(13.2, 13.4, 13.2, 12.2);
  box.lineTo(13.2, 9);
  painter.drawPath(box);
  painter.drawPolyline(QPolygonF{{9.6, 2.4}, {13.6, 2.4}, {13.6, 6.4}});
  painter.drawLine(QPointF(13.4, 2.6), QPointF(7.6, 8.4));
}

void drawPencil(QPainter& painter) {
  painter.drawPolygon(QPolygonF{{2.6, 13.4}, {3.2, 10.4}, {10.8, 2.8}, {13.2, 5.2}, {5.6, 12.8}});
  painter.drawLine(QPointF(9.2, 4.4), QPointF(11.6, 6.8));
}

void drawBin(QPainter& painter) {
  painter.drawLine(QPointF(2.4, 4), QPointF(13.6, 4));
  painter.drawPolyline(QPolygonF{{6, 4}, {6, 2.2}, {10, 2.2}, {10, 4}});
  QPainterPath body;
  // The body is left open at the top, where the lid line at y = 4 closes it.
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

// The glyphs whose shape points along the line of text.
bool pointsAlongTheLine(Glyph glyph) {
  // chevronLeft and chevronRight are not among them, so they keep their side in right-to-left
  // text.
  return glyph == Glyph::undo || glyph == Glyph::arrowToEnd || glyph == Glyph::chevronToStart ||
         glyph == Glyph::returnArrow;
}

}  // namespace

void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour) {
  // The shorter side counts, so a glyph is never stretched; an empty box draws nothing.
  const qreal side = std::min(box.width(), box.height());
  if (side <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Moved first, then scaled: a box of 40 by 24 at the origin gives a side of 24, a shift of (8,
  // 0) and a scale of 1.5, so the grid's middle (8, 8) lands on (20, 12), the middle of the box.
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / grid, side / grid);
  if (pointsAlongTheLine(glyph) && painter.layoutDirection() == Qt::RightToLeft) {
    // Flipping alone would throw the glyph out to the left of its square. With the shift, x
    // becomes 16 - x, so the tip of undo moves from 3 to 13.
    painter.translate(grid, 0);
    painter.scale(-1, 1);
  }
  // The width is in grid units and grows with the glyph: 1.5 becomes 3 in a box of 32.
  painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  // With no default, a compiler can warn of a Glyph that has no case. A new one that must turn
  // with the text also belongs in pointsAlongTheLine().
  switch (glyph) {
    case Glyph::info: drawInfo(painter); break;
    case Glyph::copy: drawCopy(painter); break;
    case Glyph::check: drawCheck(painter); break;
    case Glyph::eye: drawEye(painter); break;
    case Glyph::eyeStruck: drawEyeStruck(painter); break;
    case Glyph::document: drawDocument(painter); break;
    case Glyph::plus: drawPlus(painter); break;
    case Glyph::cross: drawCross(painter); break;
    case Glyph::lock: drawLock(painter); break;
    case Glyph::search: drawSearch(painter); break;
    case Glyph::chevronLeft: drawChevron(painter, true); break;
    case Glyph::chevronRight: drawChevron(painter, false); break;
    case Glyph::link: drawLink(painter, false); break;
    case Glyph::linkBroken: drawLink(painter, true); break;
    case Glyph::help: drawHelp(painter); break;
    case Glyph::undo: drawUndo(painter); break;
    case Glyph::refresh: drawRefresh(painter); break;
    case Glyph::arrowToEnd: drawArrowToEnd(painter); break;
    // The left chevron, turned with the line in right-to-left text.
    case Glyph::chevronToStart: drawChevron(painter, true); break;
    case Glyph::checklist: drawChecklist(painter); break;
    case Glyph::person: drawPerson(painter); break;
    case Glyph::key: drawKey(painter); break;
    case Glyph::shield: drawShield(painter); break;
    case Glyph::chat: drawChat(painter); break;
    case Glyph::returnArrow: drawReturnArrow(painter); break;
    case Glyph::checkCircle: drawCheckCircle(painter); break;
    case Glyph::tune: drawTune(painter); break;
    case Glyph::sparkle: drawSparkle(painter); break;
    case Glyph::chevronDown: drawChevronDown(painter); break;
    case Glyph::cloudStruck: drawCloudStruck(painter); break;
    case Glyph::dash: drawDash(painter); break;
    case Glyph::hub: drawHub(painter); break;
    case Glyph::translate: drawTranslate(painter); break;
    case Glyph::layers: drawLayers(painter); break;
    case Glyph::openInNew: drawOpenInNew(painter); break;
    case Glyph::pencil: drawPencil(painter); break;
    case Glyph::bin: drawBin(painter); break;
  }
  painter.restore();
}

}  // namespace quillet::app
