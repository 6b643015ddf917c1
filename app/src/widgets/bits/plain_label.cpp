#include "widgets/bits/plain_label.h"

#include <QLabel>

namespace quillet::app {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  setTextColour(*label, colour);
  label->setText(text);
  return label;
}

void setTextColour(QWidget& widget, const QColor& colour) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::WindowText, colour);
  widget.setPalette(colours);
}

}  // namespace quillet::app
