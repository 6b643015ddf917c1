/*
 * Layers one image: the window's own grab, then its visible popups, clipped to the window's size.
 */
#include "window_capture.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace quillet::app::tour {

QImage aCapture(QWidget& window) {
  QImage image = window.grab().toImage();
  QPainter painter(&image);
  for (QWidget* popup : QApplication::topLevelWidgets()) {
    // Top-level widgets include hidden ones and other windows' popups.
    if (popup == &window || !popup->isVisible() || popup->parentWidget() == nullptr ||
        popup->parentWidget()->window() != &window) {
      continue;
    }
    // Global (140, 230) over a window at (100, 200) gives (40, 30).
    painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)), popup->grab());
  }
  painter.end();
  return image;
}

}  // namespace quillet::app::tour
