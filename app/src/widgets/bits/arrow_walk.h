// Choices that the arrow keys walk through, as a list does: the next one is
// further in reading order, so in a right-to-left language Left goes
// forward. Up and Down go back and forward whatever the direction. The walk
// stops at either end; Tab still leaves the choices as it would.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quillet::app {

class ArrowWalk : public QObject {
  Q_OBJECT

 public:
  // The choices in reading order; the walk lives as long as `parent`.
  ArrowWalk(const QList<QWidget*>& choices, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QPointer<QWidget>> choices_;
};

}  // namespace quillet::app
