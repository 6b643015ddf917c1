// Paints the selection of a document text under its glyphs, each spot once:
// the boxes of runs in different styles overlap at their edges, and a
// translucent fill laid twice would show the seams. The view draws its text
// with no highlight of its own, after this. Only the rows that reach into the
// damaged rectangle are asked for and filled.
#pragma once

#include "core/laid_out_text.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace quillet::app {

// The theme's text selection: the link blue at 40 %.
QColor selectionColour();

class PaintSelectionOnce {
 public:
  explicit PaintSelectionOnce(QColor colour = selectionColour()) : colour_(colour) {}

  // `start` and `end` are the selection's ends in either order; a caret, or
  // an end below 0 (no selection), paints nothing. `shift` is where the
  // laid-out text's origin stands in the painted area.
  void paint(QPainter& painter, const LaidOutText& text, qsizetype start, qsizetype end, QPointF shift,
             const QRectF& damaged) const;

 private:
  QColor colour_;
};

}  // namespace quillet::app
