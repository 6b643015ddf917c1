#include "widgets/bits/copy_menu.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

namespace quillet::app {

QMenu* aCopyMenu(QWidget* owner, const QString& key, bool canCopy, std::function<void()> copy, bool canSelectAll,
                 std::function<void()> selectAll) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(key);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copying = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), owner, std::move(copy));
  copying->setShortcut(QKeySequence::Copy);
  copying->setEnabled(canCopy);
  menu->addSeparator();
  QAction* all =
      menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), owner, std::move(selectAll));
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(canSelectAll);
  return menu;
}

}  // namespace quillet::app
