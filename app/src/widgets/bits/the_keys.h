// Where typing goes once an action is over. While an action runs, the
// control that started it is often disabled or hidden, and Qt moves the
// focus on along the chain to whatever comes next, visible or not; so an
// action ends by giving the focus to the control it names (the one used, or
// the one that took its place), unless the user has put it elsewhere
// meanwhile. A control not shown yet takes it once the event loop has shown
// what waits to be shown: never a hidden one.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quillet::app {

class TheKeys : public QObject {
  Q_OBJECT

 public:
  // Notes where the focus stands as the action begins.
  TheKeys();

  // The control that had the focus as the action began; null when none had.
  QWidget* used() const { return used_; }
  // The focus stands where the action left it: where it was, where Qt moved
  // it from a control that was disabled or hidden, or nowhere.
  bool untouched() const;
  // Gives `control` the focus while it is untouched.
  void giveTo(QWidget* control) const;

 private:
  void follow(QWidget* from, QWidget* to);

  QPointer<QWidget> used_;
  QPointer<QWidget> left_;
};

// Gives `control` the focus now when it is shown and enabled; else once the
// event loop has shown what waits, and then only while the focus still
// stands where it did, nowhere, on a hidden control or on a widget that
// takes no focus of its own.
void giveTheKeys(QWidget* control);

// Whether the focus stands on `area` or on a control inside it.
bool holdsTheKeys(const QWidget& area);

// The first control Tab reaches under `area`, in the window's chain, among
// those that show once `area` does; null when none.
QWidget* firstStopOf(QWidget& area);

}  // namespace quillet::app
