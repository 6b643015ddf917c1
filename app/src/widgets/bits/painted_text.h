// The one way a text the app paints is laid out, whether a widget paints it
// itself or the style paints a label's. Qt's drawText takes both the text's
// direction and the side it is aligned to from the text's first strong
// letter, so "(AR) العربية" among "Deutsch (DE)" read from the right, and a
// Latin name in an Arabic row stood at the left. Here:
//   - the alignment follows the widget's direction (the window's, unless the
//     widget takes one of its own): a text asked at the start edge of a
//     right-to-left widget stands at the right, whatever its script;
//   - the direction is labelDirection's: the widget's, unless no letter of
//     that direction stands outside the text's isolated values, and then the
//     text's own (a phone number in an Arabic row keeps its groups in order).
// A column of document text is no such text: it takes the direction of that
// text (document_text_view.h).
//
// Each text laid out here is noted on the widget that paints it (the last
// few), so that the tour's layout check can compare what was painted with
// the rule; a text painted past this helper leaves no note.
#pragma once

#include <QRectF>
#include <QString>
#include <Qt>

#include <vector>

class QPainter;
class QWidget;

namespace quillet::app {

struct TextLayout {
  Qt::LayoutDirection direction = Qt::LeftToRight;
  // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter, with
  // Qt::AlignAbsolute: the side it stands at on the screen.
  Qt::Alignment horizontal = Qt::AlignLeft | Qt::AlignAbsolute;
};

// How `text` is laid out in a widget of direction `widget`, asked to stand
// `asked` (its horizontal part: Qt::AlignLeading, Qt::AlignTrailing or
// Qt::AlignHCenter, read from the start edge; Qt::AlignAbsolute is not
// honoured, and no alignment is the start edge).
TextLayout textLayout(const QString& text, Qt::LayoutDirection widget, Qt::Alignment asked);

// A widget whose texts are the core's (English, by design) reads them left
// to right in any window, as they were written, while they stand at the
// side its own direction gives: at the start (right) edge of an Arabic
// window, their quoted values where their sentence puts them.
void readsLeftToRight(QWidget& widget, bool always = true);
bool readsLeftToRightAlways(const QWidget& widget);

// textLayout for a text laid out on `widget`: by its direction, read as
// readsLeftToRight says.
TextLayout textLayoutOn(const QWidget& widget, const QString& text, Qt::Alignment asked);

// `flags` for QPainter::drawText or QStyle::drawItemText in that layout:
// its horizontal alignment replaced, its direction forced.
int laidOutFlags(int flags, const TextLayout& layout);

// Paints `text` into `box` as QPainter::drawText(box, flags, text) would, in
// the layout textLayout gives for the widget the painter paints on (its
// direction; the painter's, or the application's, on any other device) and
// the horizontal alignment of `flags`, and notes it. `whole` is the text that
// `text` was cut from (an elided text, or one line of several), when it was
// cut: its direction is the whole's, and the note names the whole.
void paintText(QPainter& painter, const QRectF& box, int flags, const QString& text,
               const QString& whole = QString());

// Draws a text whose flags are already laid out (laidOutFlags) as drawText
// would, save that a text wrapped against the right edge keeps the last
// letter of each line: Qt draws such a line one space too far to the left
// when it ends before a space.
void drawLaidOut(QPainter& painter, const QRectF& box, int flags, const QString& text);
// Whether drawLaidOut draws that text itself: wrapped, against the right
// edge, with nothing Qt reads out of the text (shortcut marks, tabs).
bool wrappedToTheRight(int flags, const QString& text);

// `text` for a place that Qt lays out by its first strong letter and the app
// does not paint (a menu's entries, which Qt's style sheet draws): after the
// mark of the direction textLayout gives it (U+200E or U+200F) where its
// first letter reads the other way, else as it is.
QString ledByItsDirection(const QString& text, Qt::LayoutDirection widget);

// The widget whose paint event `painter` paints, if it paints one.
QWidget* paintedWidget(const QPainter& painter);

// A text laid out on a widget, as noted.
struct PaintedText {
  QString text;
  TextLayout layout;
  // As asked, from the start edge: Qt::AlignLeading, Qt::AlignTrailing or
  // Qt::AlignHCenter.
  Qt::Alignment asked = Qt::AlignLeading;
  // The order of all notes, from 1.
  quint64 serial = 0;
  // Whether the side was asked with Qt::AlignAbsolute, which is not
  // honoured: a side worked out for one direction and read in another.
  bool absolute = false;
};

// Notes that `text` was laid out on `widget` so; `asked` as textLayout took
// it. Painting widgets call it through paintText; what lays a text out
// otherwise (a label's document) calls it itself.
void notePainted(QWidget& widget, const QString& text, const TextLayout& layout, Qt::Alignment asked);

// The serial of the last note made so far, in any widget.
quint64 lastPaintedSerial();

// The notes of `widget` after the serial `after`, oldest first; a widget keeps
// its last 64.
std::vector<PaintedText> paintedOn(const QWidget& widget, quint64 after = 0);

}  // namespace quillet::app
