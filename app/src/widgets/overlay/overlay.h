// A dialog inside the window: a layer over everything the window shows,
// darkened, with a card in its middle. While it is open nothing beneath it
// can be clicked or reached by the keyboard: Tab goes round the card's
// controls only, in the order they stand in the card (so a card makes its
// controls in reading order, which layouts mirror for Arabic), focus that
// strays below is brought back, the window's shortcuts wait, and whatever
// the window gains meanwhile goes beneath it. Escape or a click on the
// darkened barrier closes it; an overlay opened from inside another stands
// above it, and closing it gives the keyboard back to the one below, or to
// whatever had focus before.
//
// The overlay knows nothing of answers; ask.h pairs it with the answer its
// caller awaits.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace quillet::app {

class Overlay : public QWidget {
  Q_OBJECT

 public:
  // How the card sits in the window: at most this wide and high, and never
  // closer than `around` to the window's edges.
  struct Fit {
    int maxWidth = 520;
    int maxHeight = QWIDGETSIZE_MAX;
    QMargins around{40, 40, 40, 40};
  };

  // Opens an overlay with `card` over the window `over` stands in, above any
  // overlay open there. The overlay takes the card and deletes itself once
  // closed. Focus goes to the control the card gave focus to while it was
  // made (QWidget::setFocus), else to its first control in reading order.
  static Overlay* open(QWidget* over, QWidget* card, Fit fit);

  // The overlay that takes the keyboard in `window` now, if any.
  static Overlay* topmostIn(const QWidget* window);

  ~Overlay() override;

  QWidget* card() const { return card_; }
  bool isOpen() const { return !closed_; }

  // Closes it, whoever asks: an answer, Escape, the barrier.
  void closeOverlay();
  // Runs once the overlay has closed, after the keyboard has gone back.
  // When the window goes first, from the event loop after it.
  void whenClosed(std::function<void()> hook);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  Overlay(QWidget* window, QWidget* card, Fit fit);

  static void keepOverlaysOnTop(QWidget* window);
  void placeCard();
  std::vector<QWidget*> tabStops() const;
  void focusInside();
  void keepFocusInside(QWidget* now);

  QWidget* card_;
  Fit fit_;
  QPointer<QWidget> focusBefore_;
  QPointer<QWidget> focusFirst_;
  QPointer<QWidget> focusLast_;
  std::vector<std::function<void()>> hooks_;
  bool closed_ = false;
  bool pressOnBarrier_ = false;
};

}  // namespace quillet::app
