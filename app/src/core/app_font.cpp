/*
 * Registers the bundled font on the first call and remembers the outcome, so a refused font gives
 * an empty name without another try.
 */
#include "core/app_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace quillet::app {

QString appFontFamily() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/DejaVuSans.ttf"));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  return family;
}

}  // namespace quillet::app
