#include "core/label_direction.h"

#include <QString>

#include <optional>

namespace quillet::app {

namespace {

bool opensIsolate(char16_t c) { return c == 0x2066 || c == 0x2067 || c == 0x2068; }

bool readsRightToLeft(QChar::Direction d) { return d == QChar::DirR || d == QChar::DirAL; }

bool isStrong(QChar::Direction d) { return d == QChar::DirL || readsRightToLeft(d); }

// The first strong letter, outside every isolate or inside one.
struct FirstLetters {
  std::optional<Qt::LayoutDirection> outside;
  std::optional<Qt::LayoutDirection> inside;
  bool windowsOutside = false;
};

FirstLetters firstLetters(QStringView text, Qt::LayoutDirection window) {
  FirstLetters found;
  int isolated = 0;
  for (const QChar c : text) {
    if (opensIsolate(c.unicode())) {
      ++isolated;
      continue;
    }
    if (c.unicode() == 0x2069) {
      if (isolated > 0) --isolated;
      continue;
    }
    const QChar::Direction reads = c.direction();
    if (!isStrong(reads)) continue;
    const Qt::LayoutDirection way = readsRightToLeft(reads) ? Qt::RightToLeft : Qt::LeftToRight;
    if (isolated > 0) {
      if (!found.inside) found.inside = way;
    } else {
      if (!found.outside) found.outside = way;
      if (way == window) {
        found.windowsOutside = true;
        break;
      }
    }
  }
  return found;
}

}  // namespace

Qt::LayoutDirection labelDirection(QStringView text, Qt::LayoutDirection window) {
  const FirstLetters found = firstLetters(text, window);
  if (found.windowsOutside) return window;
  // A text that is only isolated values (an Arabic pack name in its
  // isolate) reads the way its own letters do.
  return found.outside.value_or(found.inside.value_or(Qt::LeftToRight));
}

}  // namespace quillet::app
