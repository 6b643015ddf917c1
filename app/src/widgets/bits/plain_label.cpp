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

QLabel* wrappedLabel(const QString& text, const QFont& font, QRgb colour, const QString& key) {
  QLabel* label = plainLabel(text, font, QColor::fromRgba(colour));
  label->setWordWrap(true);
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

void setTextColour(QWidget& widget, const QColor& colour) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::WindowText, colour);
  widget.setPalette(colours);
}

}  // namespace quillet::app
