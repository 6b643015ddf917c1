// Paints the line gutter: the number of each line in view, held lines on
// their light fill with bold numbers, and the rule between the numbers and
// the text. Only the lines that reach into the clip are touched, however long
// the text.
#pragma once

#include "widgets/line_gutter/gutter_layout.h"

#include <QRectF>
#include <Qt>

#include <optional>
#include <utility>

class QPainter;

namespace quillet::app {

// The two ends of a run of held lines, in either order.
using HeldLines = std::pair<int, int>;

struct GutterPainter {
  const GutterLayout* lines = nullptr;
  std::optional<HeldLines> held;
  // Right to left puts the rule on the gutter's left, beside the text, and
  // the numbers against it.
  Qt::LayoutDirection direction = Qt::LeftToRight;

  void paint(QPainter& painter, qreal width, const QRectF& clip) const;
};

// The gutter's width for a text of `lineCount` lines: `leastGutterWidth`, or
// wider where the widest number of its lines, held and so bold, needs more
// room between the gutter's far edge and the numbers' end.
inline constexpr int leastGutterWidth = 46;
int gutterWidthFor(int lineCount);

}  // namespace quillet::app
