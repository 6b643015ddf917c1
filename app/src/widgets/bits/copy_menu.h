// The menu of a text that can be read but not edited: the toolkit's own
// Copy and Select All, in its own words and language.
#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace quillet::app {

// Not shown yet; deletes itself once closed.
QMenu* aCopyMenu(QWidget* owner, const QString& key, bool canCopy, std::function<void()> copy, bool canSelectAll,
                 std::function<void()> selectAll);

}  // namespace quillet::app
