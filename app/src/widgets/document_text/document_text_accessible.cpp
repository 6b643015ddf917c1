/*
 * Answers a screen reader's questions about a document text view by passing them to the view, so
 * no text, caret or selection is stored here. A factory, installed once, makes the interface for
 * each such view. Offsets count in the view's whole text. The questions about text at, before and
 * after an offset share stretchAround, which finds the unit that holds the offset, and slice,
 * which reports its ends and returns its characters; rectangles and points are converted between
 * the viewport and the screen.
 */
#include "widgets/document_text/document_text_accessible.h"

#include "widgets/document_text/document_text_view.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace quillet::app {

namespace {

// The stretch of the given kind that holds the offset. Lines are counted by
// line feeds, as everywhere in the document's views.
std::pair<int, int> stretchAround(const QString& text, int offset, QAccessible::TextBoundaryType type) {
  // Offsets out of range are drawn to the nearest end, so the searches below start inside the
  // text.
  const int length = static_cast<int>(text.size());
  offset = std::clamp(offset, 0, length);
  switch (type) {
    case QAccessible::NoBoundary:
      return {0, length};
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
      // In "ab\ncd", offset 4 finds the feed at 2 and none after it, giving 3 to 5; offset 1 gives
      // 0 to 3, the feed included. Offset 0 is handled apart because a search from -1 would begin
      // at the last character.
      const int start = offset == 0 ? 0 : static_cast<int>(text.lastIndexOf(u'\n', offset - 1)) + 1;
      const int feed = static_cast<int>(text.indexOf(u'\n', offset));
      return {start, feed < 0 ? length : feed + 1};
    }
    default:
      break;
  }
  // Kinds other than word and sentence, the single character among them, go by grapheme, so a
  // letter and its combining mark stay together.
  const QTextBoundaryFinder::BoundaryType kind = type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                 : type == QAccessible::SentenceBoundary
                                                     ? QTextBoundaryFinder::Sentence
                                                     : QTextBoundaryFinder::Grapheme;
  QTextBoundaryFinder finder(kind, text);
  finder.setPosition(offset);
  // An offset on a boundary begins its own stretch; otherwise the stretch begins at the boundary
  // before it. The search moves the finder, so the position is set again before looking for the
  // end.
  const int start = finder.isAtBoundary() ? offset : static_cast<int>(finder.toPreviousBoundary());
  finder.setPosition(offset);
  const int end = static_cast<int>(finder.toNextBoundary());
  // The finder gives -1 when it has no further boundary. At the very end of the text this makes an
  // empty stretch there.
  return {std::max(start, 0), end < 0 ? length : end};
}

QString slice(const QString& text, std::pair<int, int> stretch, int* startOffset, int* endOffset) {
  *startOffset = stretch.first;
  *endOffset = stretch.second;
  return text.sliced(stretch.first, stretch.second - stretch.first);
}

QAccessibleInterface* documentTextAccessible(const QString&, QObject* object) {
  // For an object of another class the null answer lets Qt go on to other factories.
  if (auto* view = qobject_cast<DocumentTextView*>(object)) return new DocumentTextAccessible(view);
  return nullptr;
}

}  // namespace

void installDocumentTextAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory(documentTextAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

DocumentTextAccessible::DocumentTextAccessible(DocumentTextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

// The cast holds because the constructor accepts no other kind of widget.
DocumentTextView* DocumentTextAccessible::view() const { return static_cast<DocumentTextView*>(widget()); }

void* DocumentTextAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Without this a reader would find a plain widget and could not ask for its text.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State DocumentTextAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // The role given in the constructor is that of editable text; this flag tells the reader that it
  // cannot be typed into.
  state.readOnly = true;
  state.selectableText = true;
  state.multiLine = true;
  state.focusable = true;
  return state;
}

QString DocumentTextAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return view()->text();
  return QAccessibleWidget::text(kind);
}

void DocumentTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const TextRange selected = view()->selection();
  // There is one selection at most, with index 0; for any other index, or with nothing selected,
  // both ends stay 0.
  if (selectionIndex != 0 || selected.empty()) return;
  *startOffset = static_cast<int>(selected.start);
  *endOffset = static_cast<int>(selected.end);
}

int DocumentTextAccessible::selectionCount() const { return view()->selection().empty() ? 0 : 1; }

void DocumentTextAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void DocumentTextAccessible::removeSelection(int selectionIndex) {
  // Collapses the selection onto the caret, which stays where it is.
  if (selectionIndex == 0) view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
}

void DocumentTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) view()->setSelection(startOffset, endOffset);
}

int DocumentTextAccessible::cursorPosition() const { return static_cast<int>(view()->cursorPosition()); }

void DocumentTextAccessible::setCursorPosition(int position) {
  view()->setSelection(position, position);
  view()->showOffset(position);
}

QString DocumentTextAccessible::text(int startOffset, int endOffset) const {
  const QString& all = view()->text();
  const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
  // The end is held at or after the start, so a reversed range gives an empty text rather than a
  // negative length.
  const qsizetype end = std::clamp<qsizetype>(endOffset, start, all.size());
  return all.sliced(start, end - start);
}

QString DocumentTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  const QString& all = view()->text();
  return slice(all, stretchAround(all, offset, boundaryType), startOffset, endOffset);
}

QString DocumentTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const {
  const QString& all = view()->text();
  const auto [start, end] = stretchAround(all, offset, boundaryType);
  Q_UNUSED(end);
  // The first stretch has none before it: the answer is empty, at 0. Otherwise start - 1 lies in
  // the stretch before; for lines in "ab\ncd", offset 4 leads to offset 2 and "ab\n".
  if (start == 0) return slice(all, {0, 0}, startOffset, endOffset);
  return slice(all, stretchAround(all, start - 1, boundaryType), startOffset, endOffset);
}

QString DocumentTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
  const QString& all = view()->text();
  const int length = static_cast<int>(all.size());
  const auto [start, end] = stretchAround(all, offset, boundaryType);
  Q_UNUSED(start);
  // Likewise after the last stretch the answer is empty, at the end of the text.
  if (end >= length) return slice(all, {length, length}, startOffset, endOffset);
  return slice(all, stretchAround(all, end, boundaryType), startOffset, endOffset);
}

int DocumentTextAccessible::characterCount() const { return static_cast<int>(view()->text().size()); }

QRect DocumentTextAccessible::characterRect(int offset) const {
  const std::vector<QRectF> boxes = view()->boxesOf(offset, offset + 1);
  // An offset without a box of its own is answered with the caret's place there.
  const QRectF box = boxes.empty() ? view()->caretRect(offset) : boxes.front();
  return QRect(view()->viewport()->mapToGlobal(box.topLeft().toPoint()), box.size().toSize());
}

int DocumentTextAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = view()->viewport()->mapFromGlobal(point);
  // offsetAt draws a height outside the text to the nearest row, so a point outside the viewport
  // has to be turned away first.
  if (!view()->viewport()->rect().contains(local)) return -1;
  return static_cast<int>(view()->offsetAt(local, QTextLine::CursorOnCharacter).value_or(-1));
}

void DocumentTextAccessible::scrollToSubstring(int startIndex, int endIndex) {
  // The start comes last, so it is what stays in view when the stretch is taller than the view.
  view()->showOffset(endIndex);
  view()->showOffset(startIndex);
}

QString DocumentTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  Q_UNUSED(offset);
  *startOffset = 0;
  *endOffset = characterCount();
  // The whole text is given as one run without attributes, whatever the offset.
  return {};
}

}  // namespace quillet::app
