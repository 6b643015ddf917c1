/*
 * Paints one glyph over the whole of its fixed square and lets mouse events through to what lies
 * beneath; setting another glyph only schedules a repaint.
 */
#include "screens/review/glyph_mark.h"

#include <QPainter>

namespace quillet::app {

GlyphMark::GlyphMark(Glyph glyph, const QColor& colour, int side, QWidget* parent)
    : QWidget(parent), glyph_(glyph), colour_(colour) {
  setFixedSize(side, side);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphMark::setGlyph(Glyph glyph) {
  glyph_ = glyph;
  update();
}

void GlyphMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintGlyph(painter, glyph_, QRectF(rect()), colour_);
}

}  // namespace quillet::app
