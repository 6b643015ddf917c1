// The widths of the workspace's body: how wide the side panel stands, how the
// two columns share what is left, and which share is worth saving. Kept apart
// from the widgets so that every width the user sees can be checked by
// number.
#pragma once

#include <QtGlobal>

#include <optional>

namespace quillet::app::workspace {

inline constexpr int splitterWidth = 7;
inline constexpr int safeRailWidth = 26;
inline constexpr int panelArrowWidth = 22;
// The columns' text stands this far in from each side of a column.
inline constexpr int columnTextPadding = 18;

// The side panel's width in a body `bodyWidth` wide: a third (280..460), or
// half (380..760) when the user widened it.
qreal panelWidth(qreal bodyWidth, bool wide);

struct ColumnWidths {
  qreal available = 0;       // what the two columns share
  qreal minimumColumn = 0;
  qreal original = 0;        // the Original column
  qreal safe = 0;            // the Safe column: the rest
};

// How columns `width` wide share it: a splitter between them while the Safe
// column is open, else the rail beside an Original column that takes
// everything. `sharePercent` is the Original column's share.
ColumnWidths columnWidths(qreal width, bool safeOpen, qreal sharePercent);

// The share an Original column `originalWidth` wide holds of `available`.
qreal shareOf(qreal originalWidth, qreal available);

// The share to save after a drag ended at `percent`: rounded (halves away
// from zero) into 20..80; none when it is the one saved already.
std::optional<quint32> shareToSave(qreal percent, quint32 saved);

}  // namespace quillet::app::workspace
