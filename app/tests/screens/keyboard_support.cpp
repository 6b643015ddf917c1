#include "keyboard_support.h"

#include "controls_support.h"
#include "support/core_replies.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::testing {

namespace {

// Enough presses to pass every control of the busiest screen twice.
constexpr int kMostTabs = 400;

// Where the window system delivers a key: an open menu, the focused
// control, else the active window itself.
QWidget* keyTarget() {
  // A menu closed by its own key may stay the active popup a moment.
  if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->isVisible()) return popup;
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
  // A closed menu leaves no window active here; a window system gives the
  // activation back to the window beneath, as this does.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || top->windowType() == Qt::Popup) continue;
    QApplication::setActiveWindow(top);
    return top;
  }
  return nullptr;
}

QString nameOf(const QWidget* widget) {
  const QString key = widget->objectName();
  return QString::fromLatin1(widget->metaObject()->className()) + u" '"_s + key + u"'"_s;
}

// What Tab should reach under `root`: shown, enabled, taking focus by Tab,
// and not handing it on to another control.
QList<QWidget*> tabbable(QWidget& root) {
  QList<QWidget*> found;
  QList<QWidget*> all = root.findChildren<QWidget*>();
  all.prepend(&root);
  for (QWidget* widget : all) {
    if (widget->window() != root.window() || !widget->isVisible() || !widget->isEnabled()) continue;
    if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) continue;
    found << widget;
  }
  return found;
}

QPointF middleIn(const QWidget& root, const QWidget& widget) {
  return QPointF(widget.mapTo(&root, QPoint(0, 0))) + QPointF(widget.width() / 2.0, widget.height() / 2.0);
}

}  // namespace

QString focusedKey() {
  const QWidget* focused = QApplication::focusWidget();
  return focused ? focused->objectName() : QString();
}

bool press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = keyTarget();
  if (!target) return false;
  QTest::keyClick(target, key, modifiers);
  return true;
}

void type(const QString& text) {
  if (QWidget* target = keyTarget()) QTest::keyClicks(target, text);
}

bool tabTo(const AWindow& shell, const QString& key, bool backwards) {
  if (!QTest::qWaitFor([&] { return shell.find(key) != nullptr; }, coreWaitMs)) {
    qWarning("no control '%s' is shown", qPrintable(key));
    return false;
  }
  QString path;
  for (int presses = 0; presses < kMostTabs; ++presses) {
    if (focusedKey() == key) return true;
    path += focusedKey() + u" "_s;
    if (!press(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier)) {
      qWarning("nothing has the focus on the way to '%s'", qPrintable(key));
      return false;
    }
  }
  qWarning("Tab never reached '%s'; it went %s", qPrintable(key), qPrintable(path.left(600)));
  return false;
}

bool enterOn(const AWindow& shell, const QString& key) { return tabTo(shell, key) && press(Qt::Key_Return); }

QStringList tabWalkFaults(QWidget& root, const QStringList& keys, Qt::LayoutDirection direction) {
  QStringList faults = quillet::testing::controlsBreakingTheRule(root);
  if (root.layoutDirection() != direction) faults << u"laid out in the other direction"_s;
  // Around the chain once, from the control in focus back to it, so that the
  // one step that runs back (from the chain's end to its start) is never
  // taken between two stops.
  QList<QPointer<QWidget>> stops;
  QWidget* first = QApplication::focusWidget();
  if (first) stops << first;
  for (int presses = 0; presses < kMostTabs; ++presses) {
    QWidget* before = QApplication::focusWidget();
    if (!press(Qt::Key_Tab)) {
      faults << u"nothing has the focus"_s;
      break;
    }
    QWidget* now = QApplication::focusWidget();
    if (!now) break;
    if (now == before) {
      faults << nameOf(now) + u" keeps Tab"_s;
      break;
    }
    if (now == first) break;
    if (!first) first = now;
    stops << now;
  }

  QSet<QWidget*> reached;
  QStringList reachedKeys;
  for (const QPointer<QWidget>& stop : stops) {
    if (!stop || (stop != &root && !root.isAncestorOf(stop))) continue;
    reached.insert(stop);
    reachedKeys << stop->objectName();
  }
  for (QWidget* control : tabbable(root)) {
    if (!reached.contains(control)) faults << nameOf(control) + u" is never reached by Tab"_s;
  }
  for (const QString& key : keys) {
    if (!reachedKeys.contains(key)) faults << u"no stop carries the key '"_s + key + u"'"_s;
  }
  // Along a row, Tab goes the way the row reads.
  for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
    QWidget* a = stops[i];
    QWidget* b = stops[i + 1];
    if (!a || !b || !reached.contains(a) || !reached.contains(b)) continue;
    const QPointF pa = middleIn(root, *a);
    const QPointF pb = middleIn(root, *b);
    const bool sameRow = std::abs(pa.y() - pb.y()) < std::min(a->height(), b->height()) / 2.0;
    if (!sameRow) continue;
    const bool forward = direction == Qt::RightToLeft ? pb.x() < pa.x() : pb.x() > pa.x();
    if (!forward) faults << u"Tab goes against the row from "_s + nameOf(a) + u" to "_s + nameOf(b);
  }
  return faults;
}

}  // namespace quillet::app::testing
