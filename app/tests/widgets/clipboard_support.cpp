/*
 * Plays the user's copying by sending real key and context menu events to the widget, while a
 * listener on the clipboard's change signal gathers its texts.
 */
#include "clipboard_support.h"

#include "widgets/bits/selectable_text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

namespace quillet::app::testing {

bool copyOut(SelectableText& text, int start, int length, CopyBy by) {
  text.setSelection(start, length);
  if (by == CopyBy::keys) {
    QTest::keyClick(&text, Qt::Key_C, Qt::ControlModifier);
    // True here means only that the keys were sent; the clipboard is not looked at.
    return true;
  }
  const QPoint at = text.rect().center();
  QContextMenuEvent asked(QContextMenuEvent::Mouse, at, text.mapToGlobal(at));
  QCoreApplication::sendEvent(&text, &asked);
  auto* menu = text.findChild<QMenu*>(QStringLiteral("selectable-text-menu"));
  if (!menu || menu->actions().isEmpty()) return false;
  menu->actions().front()->trigger();
  menu->close();
  return true;
}

ClipboardHeld::ClipboardHeld() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  heard_ = QObject::connect(clipboard, &QClipboard::dataChanged, clipboard,
                            [this, clipboard] { texts << clipboard->text(); });
}

// The handler writes to this object, and the clipboard outlives it, so the connection must end
// here.
ClipboardHeld::~ClipboardHeld() { QObject::disconnect(heard_); }

}  // namespace quillet::app::testing
