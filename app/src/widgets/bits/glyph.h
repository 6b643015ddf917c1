// The small line icons the shared widgets draw, as vector shapes in the
// colour of the text beside them, so they stay sharp at any scale.
#pragma once

#include <QColor>
#include <QRectF>
#include <Qt>

class QPainter;

namespace quillet::app {

enum class Glyph {
  info,   // a circled i: a notice
  copy,   // two sheets: copy to the clipboard
  check,  // a tick: done, or the one chosen
  eye,         // an open eye: show what is hidden
  eyeStruck,   // the eye struck through: hide it again
  document,    // a page with a folded corner: a file to write
  search,      // a magnifying glass: find
  forward,     // an arrow onward (drawn for left to right; mirror it for right to left)
  cross,       // an x: close
};

// Draws the glyph into the square centred in `box`; a glyph that points
// the way is turned round for text read right to left.
void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour,
                Qt::LayoutDirection direction = Qt::LeftToRight);

}  // namespace quillet::app
