/*
 * Builds a two-entry menu whose actions run the callbacks handed in; showing it is left to the
 * caller.
 */
#include "widgets/bits/copy_menu.h"

#include "widgets/bits/painted_text.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

namespace quillet::app {

QMenu* aCopyMenu(QWidget* owner, const QString& key, bool canCopy, std::function<void()> copy, bool canSelectAll,
                 std::function<void()> selectAll) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(key);
  // The menu is a child of owner, which would otherwise keep each closed menu until it was
  // destroyed itself.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto entry = [menu](const char* text) {
    return ledByItsDirection(QCoreApplication::translate("QWidgetTextControl", text), menu->layoutDirection());
  };
  // With owner as the context object, the callback is dropped once owner is gone.
  QAction* copying = menu->addAction(entry("&Copy"), owner, std::move(copy));
  copying->setShortcut(QKeySequence::Copy);
  copying->setEnabled(canCopy);
  menu->addSeparator();
  QAction* all =
      menu->addAction(entry("Select All"), owner, std::move(selectAll));
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(canSelectAll);
  return menu;
}

}  // namespace quillet::app
