// How tall a widget or layout item wants to be at a given width: its height
// for that width when its text wraps, else the height it hints at. Placing a
// bubble or a dialog card needs this before any layout has run.
#pragma once

class QLayoutItem;
class QWidget;

namespace quillet::app {

int heightAtWidth(const QLayoutItem& item, int width);
int heightAtWidth(const QWidget& widget, int width);

}  // namespace quillet::app
