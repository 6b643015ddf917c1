// Draws where a page of the document begins: a thin line across the column
// at the edge's height and "Page n" at its end edge. It lies under the text
// and touches only the edges that reach into the damaged rectangle; the
// heights come from the column's PageEdgeHeights, which the in-step scroll
// shares.
#pragma once

#include "app_localizations.h"
#include "core/text_geometry.h"

#include <QRectF>
#include <Qt>

#include <span>

class QPainter;

namespace quillet::app {

class PageEdgePainter {
 public:
  explicit PageEdgePainter(AppLocalizations sentences);

  // `heights` holds one height per edge (NaN where none was found), in the
  // coordinates of the painted area; `width` is the area's width. Right to
  // left puts the label at the left.
  void paint(QPainter& painter, std::span<const PageStart> edges, std::span<const qreal> heights, qreal width,
             const QRectF& damaged, Qt::LayoutDirection direction = Qt::LeftToRight) const;

 private:
  AppLocalizations sentences_;
};

}  // namespace quillet::app
