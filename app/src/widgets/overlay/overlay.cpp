#include "widgets/overlay/overlay.h"

#include "core/palette.h"
#include "widgets/bits/height_at_width.h"
#include "widgets/bits/layout_marks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace quillet::app {

namespace {

constexpr int shadowSpread = 10;
constexpr qreal shadowRadius = 16;

QColor barrierColour() {
  QColor colour = QColor::fromRgba(Qc::ink);
  colour.setAlphaF(0.42);
  return colour;
}

}  // namespace

Overlay::Overlay(QWidget* window, QWidget* card, Fit fit) : QWidget(window), card_(card), fit_(fit) {
  setObjectName(QStringLiteral("overlay"));
  setProperty(kStandsOver, true);
  setAttribute(Qt::WA_NoMousePropagation);
  // Taken before the card moves in, which clears it.
  focusFirst_ = card_->focusWidget();
  card_->setParent(this);
  window->installEventFilter(this);
  card_->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocusInside(now); });
}

Overlay* Overlay::open(QWidget* over, QWidget* card, Fit fit) {
  QWidget* window = over->window();
  QWidget* focused = QApplication::focusWidget();
  auto* overlay = new Overlay(window, card, fit);
  if (focused && focused->window() == window) overlay->focusBefore_ = focused;
  overlay->setGeometry(window->rect());
  overlay->placeCard();
  overlay->show();
  overlay->raise();
  overlay->focusInside();
  return overlay;
}

Overlay* Overlay::topmostIn(const QWidget* window) {
  const QObjectList& children = window->children();
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto* overlay = qobject_cast<Overlay*>(*it);
    if (overlay && overlay->isOpen() && !overlay->isHidden()) return overlay;
  }
  return nullptr;
}

Overlay::~Overlay() {
  // Focus moves while the widget part of this overlay is torn down, after
  // this destructor: nothing of the overlay may hear of it then.
  if (qApp) disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  if (closed_ || !QCoreApplication::instance()) return;
  // Gone with its window: whoever waits learns it from the event loop, once
  // the window and everything in it are gone too.
  for (auto& hook : hooks_) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(hook), Qt::QueuedConnection);
  }
}

void Overlay::closeOverlay() {
  if (closed_) return;
  closed_ = true;
  // The keyboard goes back to the overlay below, or to where it was, before
  // this one hides: Qt would pass it on along the chain first, through
  // controls of this one on their way out.
  if (Overlay* below = topmostIn(window())) {
    below->focusInside();
  } else if (focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled()) {
    focusBefore_->setFocus(Qt::OtherFocusReason);
  } else if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
    focused->clearFocus();
  }
  hide();
  auto hooks = std::move(hooks_);
  hooks_.clear();
  deleteLater();
  for (auto& hook : hooks) hook();
}

void Overlay::whenClosed(std::function<void()> hook) { hooks_.push_back(std::move(hook)); }

void Overlay::placeCard() {
  const QRect area = rect().marginsRemoved(fit_.around);
  const int width = std::max(0, std::min(fit_.maxWidth, area.width()));
  const int height = std::max(0, std::min({heightAtWidth(*card_, width), fit_.maxHeight, area.height()}));
  card_->setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, QSize(width, height), rect()));
  update();
}

bool Overlay::event(QEvent* event) {
  // The window's shortcuts wait while a dialog is open: every key goes to
  // the control that has focus here.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::LayoutRequest) placeCard();
  return QWidget::event(event);
}

void Overlay::keepOverlaysOnTop(QWidget* window) {
  // Raised in the order they stand, so they keep their order among
  // themselves.
  for (QObject* child : QObjectList(window->children())) {
    if (auto* overlay = qobject_cast<Overlay*>(child); overlay && overlay->isOpen()) overlay->raise();
  }
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    placeCard();
  } else if (watched == parentWidget() && event->type() == QEvent::ChildAdded &&
             !qobject_cast<Overlay*>(static_cast<QChildEvent*>(event)->child())) {
    // Whatever the window gains while a dialog is open (a panel, a strip)
    // goes beneath the dialog, once it is made.
    QMetaObject::invokeMethod(
        this, [window = parentWidget()] { keepOverlaysOnTop(window); }, Qt::QueuedConnection);
  } else if (watched == card_ && event->type() == QEvent::LayoutRequest) {
    placeCard();
  }
  return QWidget::eventFilter(watched, event);
}

void Overlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), barrierColour());
  // A soft shadow under the card, fading out over a few pixels.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  const QRectF card = QRectF(card_->geometry()).translated(0, 4);
  for (int step = shadowSpread; step > 0; --step) {
    painter.setBrush(QColor(0, 0, 0, 5));
    painter.drawRoundedRect(card.adjusted(-step, -step, step, step), shadowRadius + step, shadowRadius + step);
  }
}

void Overlay::mousePressEvent(QMouseEvent* event) {
  pressOnBarrier_ = !card_->geometry().contains(event->position().toPoint());
  event->accept();
}

void Overlay::mouseReleaseEvent(QMouseEvent* event) {
  const bool onBarrier = !card_->geometry().contains(event->position().toPoint());
  event->accept();
  if (pressOnBarrier_ && onBarrier && event->button() == Qt::LeftButton) closeOverlay();
  pressOnBarrier_ = false;
}

void Overlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    closeOverlay();
    return;
  }
  // Nothing else passes to the window beneath.
  event->accept();
}

std::vector<QWidget*> Overlay::tabStops() const {
  // The card's controls in the order they stand in it, depth first: the
  // order they were put in, which is the reading order; a widget made later
  // and placed higher up (a report button appearing in the trouble strip)
  // still comes where it stands.
  std::vector<QWidget*> stops;
  const auto collect = [&](const auto& self, const QWidget* parent) -> void {
    for (QObject* child : parent->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (!widget || widget->isWindow() || widget->isHidden()) continue;
      if (widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
        stops.push_back(widget);
      }
      self(self, widget);
    }
  };
  collect(collect, card_);
  return stops;
}

bool Overlay::focusNextPrevChild(bool next) {
  const std::vector<QWidget*> stops = tabStops();
  if (stops.empty()) {
    setFocus(Qt::OtherFocusReason);
    return true;
  }
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  const auto at = std::find(stops.begin(), stops.end(), QApplication::focusWidget()) - stops.begin();
  std::ptrdiff_t to = 0;
  if (at == count) {
    to = next ? 0 : count - 1;
  } else {
    to = (at + (next ? 1 : count - 1)) % count;
  }
  stops[static_cast<std::size_t>(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void Overlay::focusInside() {
  QWidget* target = nullptr;
  const std::vector<QWidget*> stops = tabStops();
  const auto isStop = [&](QWidget* w) { return w && std::find(stops.begin(), stops.end(), w) != stops.end(); };
  if (isStop(focusLast_)) {
    target = focusLast_;
  } else if (isStop(focusFirst_)) {
    target = focusFirst_;
  } else if (!stops.empty()) {
    target = stops.front();
  }
  if (target) {
    target->setFocus(Qt::OtherFocusReason);
  } else {
    setFocus(Qt::OtherFocusReason);
  }
}

void Overlay::keepFocusInside(QWidget* now) {
  if (closed_ || !now || now->window() != window() || topmostIn(window()) != this) return;
  if (now == this || isAncestorOf(now)) {
    if (now != this) focusLast_ = now;
    return;
  }
  focusInside();
}

}  // namespace quillet::app
