/*
 * Watches the key presses of a list of widgets and moves the focus among them on an arrow key.
 * Each press is turned into a step of +1 or -1, and the walk goes that way until it meets a choice
 * that can take the focus.
 */
#include "widgets/bits/arrow_walk.h"

#include <QKeyEvent>
#include <QScrollArea>

namespace quillet::app {

namespace {

// +1 forward, -1 back, 0 for any other key.
int stepOf(const QKeyEvent& key, Qt::LayoutDirection direction) {
  // The keypad flag is ignored, as arrow keys may carry it; with Shift, Ctrl or Alt the key is
  // left to the widget.
  if (key.modifiers() & ~Qt::KeypadModifier) return 0;
  const int forwardOnTheLine = direction == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
  const int backOnTheLine = direction == Qt::RightToLeft ? Qt::Key_Right : Qt::Key_Left;
  if (key.key() == Qt::Key_Down || key.key() == forwardOnTheLine) return 1;
  if (key.key() == Qt::Key_Up || key.key() == backOnTheLine) return -1;
  return 0;
}

// Only the nearest scroll area above is asked; without one nothing happens.
void bringIntoView(QWidget* choice) {
  for (QWidget* above = choice->parentWidget(); above; above = above->parentWidget()) {
    if (auto* scroller = qobject_cast<QScrollArea*>(above)) {
      scroller->ensureWidgetVisible(choice, 0, 0);
      return;
    }
  }
}

}  // namespace

ArrowWalk::ArrowWalk(const QList<QWidget*>& choices, QObject* parent) : QObject(parent) {
  for (QWidget* choice : choices) {
    choices_.append(choice);
    choice->installEventFilter(this);
  }
}

bool ArrowWalk::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* choice = qobject_cast<QWidget*>(watched);
  const int at = choices_.indexOf(choice);
  if (choice == nullptr || at < 0) return QObject::eventFilter(watched, event);
  const int step = stepOf(*static_cast<QKeyEvent*>(event), choice->layoutDirection());
  if (step == 0) return QObject::eventFilter(watched, event);
  // Hidden, disabled and deleted choices are stepped over: from 0, with 1 disabled, a forward
  // arrow lands on 2.
  for (int next = at + step; next >= 0 && next < choices_.size(); next += step) {
    QWidget* target = choices_[next];
    if (target && target->isVisible() && target->isEnabled()) {
      target->setFocus(Qt::TabFocusReason);
      bringIntoView(target);
      break;
    }
  }
  // An arrow at either end stays where it is rather than leaving the choices.
  return true;
}

}  // namespace quillet::app
