/*
 * Sends copied text through the application's own clipboard call and signals what left. The copy
 * key and the menu's copy entry end in copy(); other keys and the mouse go to QLabel first, which
 * may change the selection, and selectionMayHaveLeft() then reports it. Both paths signal the text
 * as asHandedOut() gives it.
 */
#include "widgets/bits/selectable_text.h"

#include "core/the_clipboard.h"
#include "widgets/bits/copy_menu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace quillet::app {

namespace {

// The selection as the toolkit hands it out — to the selection, or to the
// clipboard of an ordinary label: breaks as line feeds, no-break spaces as
// spaces.
QString asHandedOut(QString selected) {
  // One character replaces one, so the length stays: a, U+2029, b becomes a, line feed, b.
  for (QChar& c : selected) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    if (c == QChar::Nbsp) c = u' ';
  }
  return selected;
}

}  // namespace

SelectableText::SelectableText(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void SelectableText::copy() {
  if (!hasSelectedText()) return;
  const QString selected = asHandedOut(selectedText());
  the_clipboard::putOnTheClipboard(selected);
  emit letOut(selected);
}

void SelectableText::keyPressEvent(QKeyEvent* event) {
  // Caught before QLabel sees it, or the label's own copy would run; with nothing selected the key
  // goes on to the base.
  if (event->matches(QKeySequence::Copy) && hasSelectedText()) {
    copy();
    event->accept();
    return;
  }
  QLabel::keyPressEvent(event);
  selectionMayHaveLeft();
}

void SelectableText::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  selectionMayHaveLeft();
}

void SelectableText::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  selectionMayHaveLeft();
}

void SelectableText::contextMenuEvent(QContextMenuEvent* event) {
  // A label without interaction flags offers no menu of its own; the ignored event goes on to the
  // parent.
  if (!textInteractionFlags()) {
    event->ignore();
    return;
  }
  aCopyMenu(this, QStringLiteral("selectable-text-menu"), hasSelectedText(), [this] { copy(); }, !text().isEmpty(),
            [this] {
              setSelection(0, int(text().size()));
              selectionMayHaveLeft();
            })
      ->popup(event->globalPos());
}

void SelectableText::selectionMayHaveLeft() {
  if (hasSelectedText() && QGuiApplication::clipboard()->supportsSelection()) emit letOut(asHandedOut(selectedText()));
}

}  // namespace quillet::app
