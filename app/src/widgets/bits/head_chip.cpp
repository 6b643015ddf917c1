/*
 * Measures and paints a pill-shaped button made of an icon, a text and perhaps a mark after it.
 * The setters store what to show and ask for a new layout where the wanted width may change. The
 * size hints, the text's box and the painting each add up the same four measures on their own, so
 * a change to the order or room of the parts has to be made in all of them.
 */
#include "widgets/bits/head_chip.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_enter.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillet::app {

namespace {

constexpr int padX = 10;
constexpr int padY = 5;
constexpr int iconSide = 14;
constexpr int gap = 6;

}  // namespace

HeadChip::HeadChip(const QString& key, QWidget* parent) : QAbstractButton(parent) {
  setObjectName(key);
  setFont(fontOfSize(12.5, QFont::Medium));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  glyphColour_ = QColor::fromRgba(Qc::body);
}

void HeadChip::setGlyph(Glyph glyph, QColor colour) {
  glyph_ = glyph;
  glyphColour_ = colour;
  update();
}

void HeadChip::setTrailing(std::optional<Glyph> glyph, QColor colour) {
  trailing_ = glyph;
  trailingColour_ = colour;
  updateGeometry();
  update();
}

void HeadChip::setLabel(const QString& label) {
  setText(label);
  setAccessibleName(label);
  updateGeometry();
}

void HeadChip::setWidest(int width) {
  widest_ = width;
  updateGeometry();
}

QSize HeadChip::sizeHint() const {
  const QFontMetrics metrics(font());
  // Rounded up: a text a fraction of a pixel wider than its room is cut.
  const auto textWidth = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
  // A text 100 wide gives 10 + 14 + 6 + 100 + 10 = 140, and a mark adds 20; past `widest_` the
  // hint stops growing and the text is cut.
  int width = padX + iconSide + gap + textWidth + padX;
  if (trailing_) width += gap + iconSide;
  return {std::min(width, widest_), std::max(metrics.height(), iconSide) + 2 * padY};
}

QSize HeadChip::minimumSizeHint() const {
  const QSize natural = sizeHint();
  // Keeps 24 pixels for the text, 64 in all or 84 with a mark, but never asks for more than the
  // natural width.
  return {std::min(natural.width(), padX + iconSide + gap + (trailing_ ? gap + iconSide : 0) + padX + 24), natural.height()};
}

QRect HeadChip::textBox() const {
  const int from = padX + iconSide + gap;
  // At a width of 200 with a mark the text runs from 30 to 170.
  const int end = width() - padX - (trailing_ ? iconSide + gap : 0);
  return {from, 0, std::max(0, end - from), height()};
}

bool HeadChip::isElided() const {
  return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textBox().width()) != text();
}

void HeadChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor edge = QColor::fromRgba(hasFocus() ? Qc::link : Qc::hairline);
  Qc::panel(QColor::fromRgba(isDown() ? Qc::fillSand : Qc::fillWarm), box.height() / 2, edge).paint(painter, box);

  // Laid out from the start side, so that the chip mirrors in a right-to-left
  // language.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // `from` counts from the start side: in a chip 200 wide, 176 with a width of 14 lands at 200 -
  // 176 - 14 = 10 when mirrored.
  const auto at = [&](int from, int width) {
    return rtl ? QRect(this->width() - from - width, 0, width, height()) : QRect(from, 0, width, height());
  };
  paintGlyph(painter, glyph_, at(padX, iconSide), glyphColour_);
  const QRect text = textBox();
  const QRect textAt = at(text.x(), text.width());
  painter.setPen(QColor::fromRgba(isEnabled() ? Qc::ink : Qc::caption));
  const QString shown = QFontMetrics(font()).elidedText(this->text(), Qt::ElideRight, textAt.width());
  // The full text goes along so that its direction is judged by all of it, not by what the cut
  // left.
  paintText(painter, textAt, Qt::AlignVCenter | Qt::AlignLeading, shown, this->text());
  // `right()` is the last pixel inside the box, hence the 1.
  if (trailing_) paintGlyph(painter, *trailing_, at(text.right() + 1 + gap, iconSide), trailingColour_);
}

void HeadChip::keyPressEvent(QKeyEvent* event) {
  // Enter presses it as Space does.
  if (isPlainEnter(*event)) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

}  // namespace quillet::app
