/*
 * Sets the application's name, version and window icon through Qt's static setters, then passes
 * the object itself to applyTheme with the theme qTheme returns.
 */
#include "application_dress.h"

#include "widgets/theme/q_theme.h"

#include <QApplication>
#include <QIcon>

namespace quillet::app::runner {

void dressTheApplication(QApplication& application) {
  QApplication::setApplicationName(QStringLiteral("quillet"));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0+1"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/brand/quillet-128.png")));
  applyTheme(application, qTheme());
}

}  // namespace quillet::app::runner
