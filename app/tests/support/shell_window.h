// The shell as the program builds it, in a window of its own and shown, with
// the file question answered by the paths a test queued in `answers`
// (cancelled when none is left): the system's dialog is not the app's to
// drive.
#pragma once

#include "core/session_state/ground.h"
#include "screens/shell/q_shell.h"
#include "screens/shell/shell_state.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace quillet::app::testing {

struct ShellWindow {
  Ground ground;
  QStringList answers;
  int asked = 0;  // times the file question was asked
  // The file question stands in a window of its own, as the system's dialog
  // does: the shell's window is not active while it is asked, and is active
  // again only once the event loop turns after the answer.
  bool askedInAWindowOfItsOwn = false;
  ShellState state;
  QWidget window;
  QShell* view = nullptr;

  ShellWindow();
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;
};

// The same as the program's root opens it for a person at the keyboard:
// active, and the home read once the window stands.
struct AWindow : ShellWindow {
  AWindow();

  // The visible control of that key in any shown window of the program.
  template <class T = QWidget>
  T* find(const QString& key) const {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      if (top->objectName() == key) {
        if (T* self = qobject_cast<T*>(top)) return self;
      }
      for (T* found : top->findChildren<T*>(key)) {
        if (found->isVisible()) return found;
      }
    }
    return nullptr;
  }
};

}  // namespace quillet::app::testing
