// Where each line of a laid-out text begins, as the line gutter needs it:
// the top of every line (a line being the run between two line feeds, however
// many rows it wraps into) and the text's height. The view works it out from
// its layouts when they change; the gutter only reads it.
#pragma once

#include "core/laid_out_text.h"

#include <QString>

#include <vector>

namespace quillet::app {

struct GutterLayout {
  std::vector<qreal> tops;  // one per line start, in the laid-out text's coordinates
  qreal height = 0;         // of the laid-out text
};

// The caret's top at each line start of the text, clamped into the text.
GutterLayout linesOf(const LaidOutText& laidOut, QStringView text);

// The line a height falls on: the last whose top is at most the height; line
// 0 above the first. None without lines.
std::optional<int> lineAtHeight(const GutterLayout& lines, qreal y);

}  // namespace quillet::app
