#include "widgets/bits/fitting_scroll.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

namespace quillet::app {

namespace {

// What stands between a control brought into view and the scroll's edge.
constexpr int roundTheFocus = 6;

}  // namespace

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
  // Tab may come in from anywhere in the window, not through this scroll.
  followTheFocus_ =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

FittingScroll::~FittingScroll() { disconnect(followTheFocus_); }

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

// The whole control, not only a text field's cursor line; one taller than
// the view shows its top.
void FittingScroll::follow(QWidget* focused) {
  if (!focused || !widget() || !widget()->isAncestorOf(focused)) return;
  const QRect area = QRect(focused->mapTo(widget(), QPoint()), focused->size())
                         .adjusted(0, -roundTheFocus, 0, roundTheFocus);
  QScrollBar* bar = verticalScrollBar();
  int value = bar->value();
  const int seen = viewport()->height();
  if (area.bottom() >= value + seen) value = area.bottom() - seen + 1;
  if (area.top() < value) value = area.top();
  bar->setValue(value);
}

}  // namespace quillet::app
