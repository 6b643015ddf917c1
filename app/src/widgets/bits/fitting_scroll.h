// A scroll area as tall as what it holds needs at its width, for a footer
// that scrolls only when its column is shorter than that. It asks its
// layout again whenever its width changes or a part inside comes or goes,
// and brings a control inside into view when the keyboard reaches it.
#pragma once

#include <QPointer>
#include <QScrollArea>

namespace quillet::app {

class FittingScroll : public QScrollArea {
  Q_OBJECT

 public:
  // Frameless, resizing `inside` to its width, never scrolling sideways and
  // no focus stop of its own.
  FittingScroll(QWidget* inside, QWidget* parent);
  ~FittingScroll() override;

  // Never taller than `share` of `holder`'s height, whatever it holds: what
  // shares the holder keeps the rest.
  void keepWithin(QWidget* holder, qreal share);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 0}; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void follow(QWidget* focused);

  // Undone first thing on the way out: the focus moves while the widgets
  // inside go.
  QMetaObject::Connection followTheFocus_;
  QPointer<QWidget> holder_;
  qreal share_ = 1;
};

}  // namespace quillet::app
