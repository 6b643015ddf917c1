#include "core/palette.h"

#include <QPainter>
#include <QPen>

namespace quillet::app::Qc {

void Panel::paint(QPainter& painter, const QRectF& box) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(edge, 1.0));
  painter.setBrush(fill);
  // The pen straddles the outline: inset by half a pixel so the whole
  // border stays inside the box.
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

}  // namespace quillet::app::Qc
