/*
 * Turns a laid-out text into the heights at which its lines begin, and finds the line at a height
 * by binary search.
 */
#include "widgets/line_gutter/gutter_layout.h"

#include "core/text_geometry.h"

#include <algorithm>

namespace quillet::app {

GutterLayout linesOf(const LaidOutText& laidOut, QStringView text) {
  GutterLayout lines;
  const std::vector<qsizetype> starts = lineStarts(text);
  lines.tops.reserve(starts.size());
  for (const qsizetype start : starts)
    lines.tops.push_back(laidOut.caretTop(std::clamp<qsizetype>(start, 0, text.size())));
  lines.height = laidOut.height();
  return lines;
}

std::optional<int> lineAtHeight(const GutterLayout& lines, qreal y) {
  if (lines.tops.empty()) return std::nullopt;
  const auto after = std::ranges::upper_bound(lines.tops, y);
  return after == lines.tops.begin() ? 0 : static_cast<int>(after - lines.tops.begin()) - 1;
}

}  // namespace quillet::app
