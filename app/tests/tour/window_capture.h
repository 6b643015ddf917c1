// The window as a person sees it. Grabbing a widget draws the widget and its
// children only, and an open menu is a window of its own, so a grab of the
// window leaves the menu out. A dump from a bare virtual display does no
// better: the window's dump, and the whole screen's too, show a black box
// where the menu stands, as for any Qt menu there, while the menu's own
// window holds its entries. So the window's open popups are grabbed too and
// drawn over it where they stand.
#pragma once

#include <QImage>

class QWidget;

namespace quillet::app::tour {

QImage aCapture(QWidget& window);

}  // namespace quillet::app::tour
