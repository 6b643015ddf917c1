// The small line icons the shared widgets draw, as vector shapes in the
// colour of the text beside them, so they stay sharp at any scale.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quillet::app {

enum class Glyph {
  info,   // a circled i: a notice
  copy,   // two sheets: copy to the clipboard
  check,  // a tick: done
};

// Draws the glyph into the square centred in `box`.
void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour);

}  // namespace quillet::app
