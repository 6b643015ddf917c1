#include "widgets/bits/the_keys.h"

#include <QApplication>
#include <QTimer>

namespace quillet::app {

namespace {

bool takesTheKeysNow(const QWidget& control) { return control.isVisible() && control.isEnabled(); }

// Nobody would choose to type into nothing, into a control not shown, or
// into a widget that takes no focus of its own: only Qt puts it there, as a
// stacked widget does with the page it turns to.
bool lost(const QWidget* focused) {
  return !focused || !focused->isVisible() || focused->focusPolicy() == Qt::NoFocus;
}

}  // namespace

TheKeys::TheKeys() : used_(QApplication::focusWidget()), left_(used_) {
  connect(qApp, &QApplication::focusChanged, this, &TheKeys::follow);
}

void TheKeys::follow(QWidget* from, QWidget* to) {
  if (from != left_.data()) return;
  // Qt moves the focus on from a control disabled or hidden, and clears it
  // when none can take it; the user moves it only from one that is usable.
  const bool forced = !from || !from->isEnabled() || !from->isVisible() || lost(to);
  if (forced) left_ = to;
}

bool TheKeys::untouched() const {
  QWidget* focused = QApplication::focusWidget();
  return focused == left_.data() || lost(focused);
}

void TheKeys::giveTo(QWidget* control) const {
  if (untouched()) giveTheKeys(control);
}

void giveTheKeys(QWidget* control) {
  if (!control) return;
  if (takesTheKeysNow(*control)) {
    control->setFocus(Qt::OtherFocusReason);
    return;
  }
  // A widget added to a shown layout is shown on the next turn of the loop.
  // Keys that were nowhere and were put somewhere meanwhile were put there
  // by the program (a room built again), not by the user: this hand-over,
  // the action's own, goes first.
  const QPointer<QWidget> before = QApplication::focusWidget();
  const bool nowhere = lost(before.data());
  QTimer::singleShot(0, control, [control, before, nowhere] {
    QWidget* focused = QApplication::focusWidget();
    const bool still = nowhere || focused == before.data() || lost(focused);
    if (still && takesTheKeysNow(*control)) control->setFocus(Qt::OtherFocusReason);
  });
}

bool holdsTheKeys(const QWidget& area) {
  QWidget* focused = QApplication::focusWidget();
  return focused && (focused == &area || area.isAncestorOf(focused));
}

QWidget* firstStopOf(QWidget& area) {
  for (QWidget* w = area.nextInFocusChain(); w && w != &area; w = w->nextInFocusChain()) {
    if (!area.isAncestorOf(w)) continue;
    if (w->isVisibleTo(&area) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) return w;
  }
  return nullptr;
}

}  // namespace quillet::app
