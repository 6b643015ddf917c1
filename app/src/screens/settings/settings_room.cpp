#include "screens/settings/settings_room.h"

#include "widgets/bits/the_keys.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace quillet::app {

namespace {

// Where `control` stands in `room`: its key and those of the widgets it
// stands in (a row of several alike), from the room down.
QStringList keysDownTo(const QWidget& room, QWidget& control) {
  QStringList keys;
  for (QWidget* w = &control; w && w != &room; w = w->parentWidget()) {
    if (!w->objectName().isEmpty()) keys.prepend(w->objectName());
  }
  return keys;
}

// The control at that place of the room built anew; null when it is gone.
QWidget* builtAgain(QWidget& room, const QStringList& keys) {
  if (keys.isEmpty()) return nullptr;
  QWidget* at = &room;
  for (const QString& key : keys) {
    at = at->findChild<QWidget*>(key);
    if (!at) return nullptr;
  }
  return at;
}

bool takesTheKeys(const QWidget* control) {
  return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

// The control at that place of the room built anew or, when it cannot take
// the keys now (a button disabled while its form works), the first one of
// the nearest part around it that still stands: not another form's.
QWidget* nearestAgain(QWidget& room, const QStringList& keys) {
  if (QWidget* control = builtAgain(room, keys); takesTheKeys(control)) return control;
  for (qsizetype depth = keys.size() - 1; depth > 0; --depth) {
    QWidget* part = builtAgain(room, keys.first(depth));
    if (QWidget* stop = part ? firstStopOf(*part) : nullptr; takesTheKeys(stop)) return stop;
  }
  return firstStopOf(room);
}

}  // namespace

void RoomView::reread() {
  // A control hidden with the keys hands them on along the window's chain,
  // out of the room, and one not shown yet loses them when the room is
  // built again before it shows: they wait nowhere until the new one shows.
  if (holdsTheKeys(*this)) {
    QWidget* focused = QApplication::focusWidget();
    keysWereAt_ = keysDownTo(*this, *focused);
    focused->clearFocus();
  }
  build();
  if (!keysWereAt_) return;
  // What a build adds to the room shows on the next turn of the event
  // loop: the last build's controls take the keys then.
  QTimer::singleShot(0, this, [this, built = ++builds_] {
    if (built == builds_) giveBackTheKeys();
  });
}

void RoomView::giveBackTheKeys() {
  const QStringList keys = *std::exchange(keysWereAt_, std::nullopt);
  // Put somewhere meanwhile, by the user or an action: they stay there.
  if (QWidget* focused = QApplication::focusWidget(); focused && focused->isVisible()) return;
  if (QWidget* control = nearestAgain(*this, keys)) control->setFocus(Qt::OtherFocusReason);
}

}  // namespace quillet::app
