/*
 * Pure arithmetic on widths in pixels and shares in percent, with no state kept between calls.
 */
#include "screens/workspace/workspace_geometry.h"

#include <algorithm>
#include <cmath>

namespace quillet::app::workspace {

qreal panelWidth(qreal bodyWidth, bool wide) {
  return wide ? std::clamp<qreal>(bodyWidth * 0.5, 380, 760) : std::clamp<qreal>(bodyWidth * 0.33, 280, 460);
}

ColumnWidths columnWidths(qreal width, bool safeOpen, qreal sharePercent) {
  ColumnWidths widths;
  widths.available = std::max<qreal>(0, width - (safeOpen ? splitterWidth : safeRailWidth));
  // The minimum falls to half once two columns of 280 no longer fit: 400 available gives 200 each,
  // whatever the share.
  widths.minimumColumn = widths.available > 560 ? 280 : widths.available / 2;
  if (safeOpen) {
    const qreal wanted = sharePercent * widths.available / 100;
    // With 1000 available, a share of 20 asks for 200 and gets 280. The inner max keeps the upper
    // bound from falling below the lower, which std::clamp requires.
    widths.original =
        std::clamp(wanted, widths.minimumColumn, std::max(widths.minimumColumn, widths.available - widths.minimumColumn));
  } else {
    widths.original = widths.available;
  }
  widths.safe = widths.available - widths.original;
  return widths;
}

qreal shareOf(qreal originalWidth, qreal available) {
  return available > 0 ? originalWidth / available * 100 : 50;
}

std::optional<quint32> shareToSave(qreal percent, quint32 saved) {
  // std::round takes halves away from zero.
  const auto share = static_cast<quint32>(std::clamp<qreal>(std::round(percent), 20, 80));
  if (share == saved) return std::nullopt;
  return share;
}

}  // namespace quillet::app::workspace
