/*
 * Small widgets that paint themselves from a few stored values; the setters store a new value and
 * ask for a repaint, and none of them lays out any content.
 */
#include "widgets/bits/band_frame.h"

#include <QPainter>

#include <utility>

namespace quillet::app {

BandStrip::BandStrip(QColor fill, Rule rule, QWidget* parent) : QWidget(parent), fill_(fill), rule_(rule) {}

void BandStrip::setFill(QColor fill) {
  // The same colour again costs no repaint.
  if (fill == fill_) return;
  fill_ = fill;
  update();
}

void BandStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
  // The bottom hairline lies on the last row inside the strip, y 39 in one 40 high. It is painted
  // after the fill, which would otherwise cover it.
  const int y = rule_ == Rule::top ? 0 : height() - 1;
  painter.fillRect(QRect(0, y, width(), 1), QColor::fromRgba(Qc::hairline));
}

PanelBox::PanelBox(Qc::Panel panel, QWidget* parent) : QWidget(parent), panel_(std::move(panel)) {}

void PanelBox::setPanel(Qc::Panel panel) {
  panel_ = std::move(panel);
  update();
}

void PanelBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  panel_.paint(painter, QRectF(rect()));
}

GlyphMark::GlyphMark(Glyph glyph, QColor colour, int side, QWidget* parent)
    : QWidget(parent), glyph_(glyph), colour_(colour), side_(side) {
  setFixedSize(side, side);
  // A mark only: clicks belong to what it stands in.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphMark::setColour(QColor colour) {
  colour_ = colour;
  update();
}

void GlyphMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintGlyph(painter, glyph_, QRectF(rect()), colour_);
}

}  // namespace quillet::app
