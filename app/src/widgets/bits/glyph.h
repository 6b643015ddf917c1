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
  check,  // a tick: done, or the one chosen
  eye,         // an open eye: show what is hidden
  eyeStruck,   // the eye struck through: hide it again
  document,    // a page with a folded corner: a file to write
  shield,      // a shield: protect
  cross,       // an x: close, or what goes
  dash,        // a short bar: what stays
  unfold,      // a chevron pointing down: more below
};

// Draws the glyph into the square centred in `box`.
void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour);

}  // namespace quillet::app
