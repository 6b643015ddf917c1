// The direction check of the layout check: how each text a widget paints was
// laid out, as the paint helper noted it (widgets/bits/painted_text.h), and
// whether that is what the rule gives — read against the WINDOW's direction,
// not the widget's own, so that a widget turned left to right in an Arabic
// window does not pass for that: the text stands at the side it asks for
// from the window's start edge (the start, the centre, or the end where it
// asks for the end by design), and a side asked as an absolute one, which
// the helper does not honour, is read as the start; in the direction
// labelDirection gives in the window (left to right for the core's English,
// readsLeftToRight). A side that does not show (a text that fills its
// widget) is no fault. The widget's own painting is
// played onto a device that keeps the texts drawn (recorded_painting.h); a
// text drawn that no note of the helper holds was painted past it, in the
// direction of its first letter. A menu's entries, which Qt's style sheet
// draws, are read from its actions: each laid out by its first letter (the
// app leads an entry with the mark of the rule's direction where that
// differs, ledByItsDirection) at the menu's start edge. Fields a user types
// in, and a text that reads as it was written (kReadsAsWritten: a document's
// column, an answer), are left be.
#pragma once

#include "widgets/bits/painted_text.h"

#include <QJsonObject>
#include <QStringList>

#include <vector>

class QWidget;

namespace quillet::app::tour {

struct ViewLayout;

struct PaintedDirections {
  // Whether the check reads the widget at all.
  bool read = false;
  // The widget's direction, and its window's, which the rule starts from.
  Qt::LayoutDirection widget = Qt::LeftToRight;
  Qt::LayoutDirection window = Qt::LeftToRight;
  // Whether the widget reads its texts left to right in any window.
  bool leftToRight = false;
  // As the helper noted them, in the order painted.
  std::vector<PaintedText> texts;
  // For each of them, whether its side shows: the widget leaves room beside
  // it, or it wraps.
  std::vector<bool> sideShows;
  // When something was drawn that no note holds: the widget's own text, or
  // the runs drawn; empty when nothing was.
  QString pastTheHelper;
};

// How `widget`'s own painting lays out its texts now.
PaintedDirections readPaintedDirections(QWidget& widget);

// The first text drawn past the helper, else the first noted; empty when the
// widget paints none.
QString firstPaintedText(const PaintedDirections& painted);

// layout.json's "text", "direction" ("rtl" or "ltr") and "align" ("left",
// "right" or "center") of the widget's first text, and "others" with the
// same three of each further one; nothing for a widget that paints none.
void addPaintedTexts(QJsonObject& widget, const PaintedDirections& painted);

// One sentence a text painted otherwise than the rule gives, naming the key.
QStringList directionFaults(const ViewLayout& view);

}  // namespace quillet::app::tour
