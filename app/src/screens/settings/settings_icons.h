// The line icons of the settings panel: one for each room's tab, the tune
// mark of the settings door, and the small marks of its rows. Drawn as
// vector shapes in the colour of the text beside them.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quillet::app {

enum class SettingsIcon {
  hub,        // the AI room: a centre with three linked points
  shield,     // the privacy room
  translate,  // the language room: two letters side by side
  lock,       // the vault room, and the fixed notes
  layers,     // the sessions room: sheets one above the other
  tune,       // the settings door: sliders
  openInNew,  // an address that opens outside the app
  pencil,     // rename
  bin,        // delete
};

void paintSettingsIcon(QPainter& painter, SettingsIcon icon, const QRectF& box, const QColor& colour);

}  // namespace quillet::app
