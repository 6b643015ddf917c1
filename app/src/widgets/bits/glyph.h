// The small line icons the shared widgets draw, as vector shapes in the
// colour of the text beside them, so they stay sharp at any scale.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quillet::app {

enum class Glyph {
  info,   // a circled i: a notice
  copy,   // two sheets: copy to the clipboard
  check,  // a tick: done, or the one chosen
  eye,         // an open eye: show what is hidden
  eyeStruck,   // the eye struck through: hide it again
  document,    // a page with a folded corner: a file to write
  plus,        // add one more
  cross,       // take this one away
  lock,        // a padlock: the vault
  search,      // a magnifying glass: look for
  chevronLeft,   // points left: callers pick the side by the reading direction
  chevronRight,  // points right
  link,          // two links joined: moving together
  linkBroken,    // the links parted: each on its own
  help,          // a circled question mark: what this does
  undo,          // a hooked arrow back
  refresh,       // a circling arrow: read again
  arrowToEnd,    // an arrow towards the end of the line: go on
  chevronToStart,  // a chevron towards the start of the line: take more before
  checklist,     // ticked lines: review
  person,        // a head and shoulders: names
  key,           // a key: tokens
  shield,        // a shield: protect
  chat,          // a speech bubble
  returnArrow,   // an arrow turning back: what came back
  checkCircle,   // a tick in a circle: done
  tune,          // sliders: settings
  sparkle,       // a four-pointed star: the AI
  chevronDown,   // opens a menu
  cloudStruck,   // a cloud struck through: no model to answer
  dash,          // a short bar: what stays
  hub,           // a centre with three linked points: the AI services
  translate,     // two letters side by side: languages
  layers,        // sheets one above the other: sessions
  openInNew,     // a box with an arrow out: opens outside the app
  pencil,        // rename
  bin,           // delete
};

// Draws the glyph into the square centred in `box`. Glyphs that point
// along the line are mirrored when the painter lays out right to left.
void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour);

}  // namespace quillet::app
