#include "widgets/bits/fitting_scroll.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

namespace quillet::app {

FittingScroll::FittingScroll(QWidget* inside, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Its height is what it needs at its width: the least height of each part
  // at its own least width (a wrapped hint at its narrowest, say) would
  // bring the bar while there is room.
  QSizePolicy policy = inside->sizePolicy();
  policy.setVerticalPolicy(QSizePolicy::Ignored);
  inside->setSizePolicy(policy);
  setWidget(inside);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

QSize FittingScroll::sizeHint() const {
  QSize hint = QScrollArea::sizeHint();
  const QWidget* inside = widget();
  if (!inside) return hint;
  // At the width left beside a scroll bar: what fits there fits without one,
  // so the bar never brings itself by wrapping the text anew.
  const int width = contentsRect().width() - verticalScrollBar()->sizeHint().width();
  const int high = inside->hasHeightForWidth() && width > 0 ? inside->heightForWidth(width) : inside->sizeHint().height();
  hint.setHeight(high + 2 * frameWidth());
  return hint;
}

void FittingScroll::keepWithin(QWidget* holder, qreal share) {
  if (holder_) holder_->removeEventFilter(this);
  holder_ = holder;
  share_ = share;
  holder->installEventFilter(this);
  setMaximumHeight(qRound(holder->height() * share));
}

bool FittingScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  if (watched == holder_ && event->type() == QEvent::Resize) {
    setMaximumHeight(qRound(static_cast<QResizeEvent*>(event)->size().height() * share_));
  }
  return QScrollArea::eventFilter(watched, event);
}

void FittingScroll::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (event->size().width() != event->oldSize().width()) updateGeometry();
}

}  // namespace quillet::app
