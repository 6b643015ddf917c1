#include "widgets/bits/height_at_width.h"

#include <QLayoutItem>
#include <QWidget>

namespace quillet::app {

int heightAtWidth(const QLayoutItem& item, int width) {
  return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

int heightAtWidth(const QWidget& widget, int width) {
  // Asked of the widget itself, not through a layout item, which counts a
  // widget not yet shown as empty.
  const int wanted = widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height();
  return qBound(widget.minimumHeight(), wanted, widget.maximumHeight());
}

}  // namespace quillet::app
