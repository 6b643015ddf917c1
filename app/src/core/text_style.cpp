/*
 * Takes the face from the application or the system and sets only its size, and a weight where one
 * is given.
 */
#include "core/text_style.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace quillet::app {

QFont fontOfSize(qreal logicalPixels, int weight) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(logicalPixels * 72.0 / 96.0);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

QFont monoFontOfSize(qreal logicalPixels) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(logicalPixels * 72.0 / 96.0);
  return font;
}

TextStyle documentTextStyle() {
  // This comes to 10.875 points and a line height of 25.375 logical pixels.
  constexpr qreal size = 14.5;
  return {fontOfSize(size), size * 1.75};
}

}  // namespace quillet::app
