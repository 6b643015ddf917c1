// The window as a person sees it. Grabbing a widget draws the widget and its
// children only; an open menu is a window of its own, which such a grab
// leaves out (and which a capture of the window alone from the display
// shows as a black box where the display keeps no copy of what the menu
// covers). So the window's open popups are grabbed too and drawn over it
// where they stand.
#pragma once

#include <QImage>

class QWidget;

namespace quillet::app::tour {

QImage aCapture(QWidget& window);

}  // namespace quillet::app::tour
