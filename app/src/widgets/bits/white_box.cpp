/*
 * Stands one content widget inside a margin and paints a white rounded panel behind it, drawn half
 * a pixel inside the widget's edges so its curve is not cut off.
 */
#include "widgets/bits/white_box.h"

#include "core/palette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quillet::app {

WhiteBox::WhiteBox(QWidget* content, QMargins inside, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(inside);
  column->addWidget(content);
}

void WhiteBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  Qc::panel(QColor::fromRgba(Qc::white), 8).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace quillet::app
