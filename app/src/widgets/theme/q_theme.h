// How every screen of the app looks before a widget draws anything of its
// own: Qt's Fusion style (mended by AppStyle, app_style.h), a palette and one
// style sheet in the app's colours, and DejaVu Sans from the app's resources
// as the application font. The program applies it once, before its first
// window.
#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace quillet::app {

struct Theme {
  QString style;  // a name QStyleFactory knows
  QPalette palette;
  QString styleSheet;
  QFont font;
};

Theme qTheme();

void applyTheme(QApplication& application, const Theme& theme);

}  // namespace quillet::app
