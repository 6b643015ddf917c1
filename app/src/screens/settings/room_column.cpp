#include "screens/settings/room_column.h"

#include <QLayoutItem>
#include <QVBoxLayout>
#include <QWidget>

namespace quillet::app {

namespace {

void clearLayout(QLayout& layout) {
  while (QLayoutItem* item = layout.takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Out of the tree at once, deleted once the event that led here ends:
      // the control that was pressed may be among them.
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    } else if (QLayout* inner = item->layout()) {
      clearLayout(*inner);
    }
    delete item;
  }
}

}  // namespace

QVBoxLayout* roomColumn(QWidget& room) {
  auto* column = new QVBoxLayout(&room);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(12);
  return column;
}

void clearRoomColumn(QVBoxLayout& column) { clearLayout(column); }

}  // namespace quillet::app
