// The window as the layout check reads it: every widget shown that has a
// widget key (its object name), where it stands in the window, the part of
// it its ancestors leave in sight, and whether its text fits. Open popup
// windows of the window (menus) are read with it, placed where they stand
// over it. A keyed scroll area brings its viewport as a widget of its own,
// keyed "KEY:viewport", so that the room it leaves its content can be read.
// A label or a button with a text but no key is read too, for its text to
// be checked, under a name made of the nearest key around it, its class and
// the start of its text.
//
// Beside what layout.json holds, a reading keeps what the checks need:
// whether the widget takes input or shows a text, the layer it stands in,
// what it lies in, and what cuts it.
#pragma once

#include "painted_direction.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace quillet::app::tour {

struct PlacedWidget {
  // Its key, or the name of a text with no key of its own.
  QString key;
  bool keyed = true;
  QString className;
  // In the window's coordinates.
  QRect rect;
  // The part its ancestors do not clip (for a scroll area's content, the
  // part in its viewport); empty when none is.
  QRect visible;
  bool textFits = true;
  // A document text view: how far its lines stand in from its viewport's
  // left and right edges, as it lays them out.
  std::optional<std::pair<int, int>> textInset;
  // How its own painting laid its texts out (painted_direction.h).
  PaintedDirections painted;

  bool takesInput = false;
  bool showsText = false;
  // 0 for the window's own layer; each widget marked as standing over the
  // others (kStandsOver: a bubble, a dialog's layer, a strip, a side sheet)
  // and each popup window makes a layer of its own.
  int layer = 0;
  // Which widget of the window it is, and the widgets it lies in.
  int id = 0;
  std::vector<int> ancestors;
  // The key (or class) of the ancestor that hides part of it and cannot
  // scroll that part into view, "the window" for the window's edge; empty
  // when nothing does. A control must fit its scroll area's viewport whole;
  // a text may be read a part at a time.
  QString cutBy;
};

struct ViewLayout {
  QString name;
  QSize window;
  std::vector<PlacedWidget> widgets;
  // The workspace in its plain state: a document open, no side panel, no
  // said band, no "Known" line, no find results, a scan band of one line.
  // The reader cannot tell; the view says so.
  bool plain = false;
};

// The view `name` as `window` shows it now.
ViewLayout readLayout(const QString& name, QWidget& window);

}  // namespace quillet::app::tour
