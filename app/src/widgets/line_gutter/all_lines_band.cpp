/*
 * Draws a button made of a small icon and a caption that names the line count, and leaves an empty
 * strip below it as part of the widget. setLineCount writes the caption, and sizeHint takes the
 * width from it. band() cuts off the strip, and both painting and hit-testing go by it, so what is
 * drawn and what can be pressed stay the same area.
 */
#include "widgets/line_gutter/all_lines_band.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_enter.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <cmath>

namespace quillet::app {

namespace {

constexpr qreal textSize = 11;
constexpr int iconSide = 14;
constexpr int padX = 6;
constexpr int padY = 4;
constexpr int gap = 6;
constexpr int spaceBelow = 10;
constexpr qreal radius = 6;

// Line spacing: a two-headed arrow beside three lines.
void paintIcon(QPainter& painter, const QRectF& box, const QColor& colour, bool mirrored) {
  // The strokes are given in the coordinates of a box 14 wide. Mirroring moves the origin to the
  // right edge and turns the x axis round, so the arrow's shaft at 3.5 comes to stand at 10.5.
  // save and restore keep the change from the caption painted afterwards.
  painter.save();
  painter.translate(box.topLeft());
  if (mirrored) {
    painter.translate(box.width(), 0);
    painter.scale(-1, 1);
  }
  painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(3.5, 2), QPointF(3.5, 12));
  painter.drawPolyline(QPolygonF{{1, 4.5}, {3.5, 2}, {6, 4.5}});
  painter.drawPolyline(QPolygonF{{1, 9.5}, {3.5, 12}, {6, 9.5}});
  for (const qreal y : {3.0, 7.0, 11.0}) painter.drawLine(QPointF(8.5, y), QPointF(13, y));
  painter.restore();
}

}  // namespace

AllLinesBand::AllLinesBand(AppLocalizations sentences, QWidget* parent)
    : QAbstractButton(parent), sentences_(std::move(sentences)) {
  setObjectName(QStringLiteral("document-all-lines"));
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFont(fontOfSize(textSize));
  setAttribute(Qt::WA_Hover);
  // Gives the button a caption, and so a name and a width, before the owner sets the real count.
  setLineCount(1);
}

void AllLinesBand::setLineCount(quint32 count) {
  lineCount_ = count;
  // The button's text is also its accessible name.
  setText(sentences_.allLinesHeld(count));
  updateGeometry();
  update();
}

// The height is 34: the text's 11 × 1.4 = 15.4 is rounded up to 16, more than the icon's 14, with
// 4 above, 4 below and the strip of 10. The width is the caption's plus 32. Rounding up keeps a
// fraction of a pixel from being cut off.
QSize AllLinesBand::sizeHint() const {
  const QFontMetricsF metrics(font());
  const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(text())));
  const int contentHeight = std::max(iconSide, static_cast<int>(std::ceil(textSize * 1.4)));
  return {padX + iconSide + gap + textWidth + padX, padY + contentHeight + padY + spaceBelow};
}

QRect AllLinesBand::band() const { return rect().adjusted(0, 0, 0, -spaceBelow); }

// QAbstractButton asks this for presses and releases, and by default takes the whole widget; here
// the strip below the band does not count.
bool AllLinesBand::hitButton(const QPoint& pos) const { return band().contains(pos); }

void AllLinesBand::keyPressEvent(QKeyEvent* event) {
  // Enter presses it as Space does, as on every other control that acts.
  if (isPlainEnter(*event)) {
    // Shows the button pressed for a moment and then clicks, so clicked() comes after this handler
    // has returned.
    animateClick();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void AllLinesBand::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The half-pixel inset puts the 1-wide focus line on whole pixels and inside the band.
  const QRectF box = QRectF(band()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (isDown() || underMouse()) {
    QColor fill = QColor::fromRgba(Qc::fillSand);
    fill.setAlphaF(isDown() ? 1.0 : 0.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
  }
  if (hasFocus()) {
    painter.setPen(QPen(QColor::fromRgba(Qc::link), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
  }

  const Qt::LayoutDirection direction = layoutDirection();
  // Icon and caption are placed as for left to right, then visualRect mirrors their boxes within
  // the widget. That only moves the icon, so paintIcon is also told to turn its drawing round.
  const QRect content = band().adjusted(padX, padY, -padX, -padY);
  const QRect iconBox(content.left(), content.center().y() - iconSide / 2, iconSide, iconSide);
  const QRect textBox = content.adjusted(iconSide + gap, 0, 0, 0);
  const QColor grey = QColor::fromRgba(Qc::caption);
  paintIcon(painter, QStyle::visualRect(direction, rect(), iconBox), grey, direction == Qt::RightToLeft);
  painter.setPen(grey);
  paintText(painter, QStyle::visualRect(direction, rect(), textBox), Qt::AlignVCenter | Qt::AlignLeading, text());
}

}  // namespace quillet::app
