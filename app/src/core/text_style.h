// Type sizes as the screens state them, in logical pixels, and the style both
// document columns lay their text out in. Every measurement of a column's text
// (page edges, lines, anchors) lays it out in that one style, so what is
// measured is what is shown.
#pragma once

#include <QFont>
#include <QtGlobal>

namespace quillet::app {

// The application's font at a size in logical pixels. Qt's pixel sizes are
// whole numbers, so the size goes in as points at the 96 logical dots per
// inch that Qt's scaled screens report.
QFont fontOfSize(qreal logicalPixels, int weight = QFont::Normal);
// The system's monospaced face at a size in logical pixels.
QFont monoFontOfSize(qreal logicalPixels);

struct TextStyle {
  QFont font;
  qreal lineHeight = 0;  // from one line's top to the next, in logical pixels
};

// 14.5 logical pixels, lines 1.75 times as high.
TextStyle documentTextStyle();

}  // namespace quillet::app
