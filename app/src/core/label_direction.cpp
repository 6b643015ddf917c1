#include "core/label_direction.h"

#include <QString>

namespace quillet::app {

namespace {

bool opensIsolate(char16_t c) { return c == 0x2066 || c == 0x2067 || c == 0x2068; }

// Whether a letter that reads `direction` stands outside every isolate.
bool hasLetterReading(QStringView text, Qt::LayoutDirection direction) {
  int isolated = 0;
  for (const QChar c : text) {
    if (opensIsolate(c.unicode())) {
      ++isolated;
    } else if (c.unicode() == 0x2069) {
      if (isolated > 0) --isolated;
    } else if (isolated == 0) {
      const QChar::Direction reads = c.direction();
      if (direction == Qt::RightToLeft ? (reads == QChar::DirR || reads == QChar::DirAL) : reads == QChar::DirL) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

Qt::LayoutDirection labelDirection(QStringView text, Qt::LayoutDirection window) {
  if (hasLetterReading(text, window)) return window;
  return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

}  // namespace quillet::app
