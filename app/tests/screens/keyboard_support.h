// The window as a keyboard user meets it (the shell in a window of its own,
// support/shell_window.h): keys sent where the focus is (or to an open menu), Tab pressed until a
// control is reached, and a walk around the whole focus chain that says
// which controls Tab never reaches, which carry no key or no spoken name,
// and whether Tab runs along a row in the reading direction.
#pragma once

#include "support/shell_window.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace quillet::app::testing {

// The key of the focused control; empty when none has the focus.
QString focusedKey();

// Sends one key press to an open menu, else to the focused control; false
// when neither is there.
bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types the text into the focused control, key by key.
void type(const QString& text);

// Presses Tab (Shift+Tab when `backwards`) until the control of that key has
// the focus, once it shows; false, with a line in the log, when it never does.
bool tabTo(const AWindow& shell, const QString& key, bool backwards = false);
// Tabs to the control and presses Enter there.
bool enterOn(const AWindow& shell, const QString& key);

// Walks Tab once around the focus chain of `root`'s window and names what
// breaks the rule under `root`: an enabled visible control Tab never reaches,
// a stop without a key or a spoken name, a key of `keys` not reached, and
// two stops side by side on a row that Tab takes against `direction`.
QStringList tabWalkFaults(QWidget& root, const QStringList& keys, Qt::LayoutDirection direction);

}  // namespace quillet::app::testing
