/*
 * Paints a glyph button that runs the caller's action. Mouse, Space and plain Enter all end in the
 * clicked signal, whose handler calls the action if there is one. The active flag is set at
 * construction and decides only the glyph's colour; hover and focus decide the panel behind it.
 */
#include "widgets/bits/settings_door.h"

#include "core/palette.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/plain_enter.h"

#include <QKeyEvent>
#include <QPainter>

#include <utility>

namespace quillet::app {

SettingsDoor::SettingsDoor(const AppLocalizations& sentences, bool active, std::function<void()> action,
                           QWidget* parent)
    : QAbstractButton(parent), active_(active) {
  setObjectName(QStringLiteral("settings-door"));
  setToolTip(sentences.settings());
  setAccessibleName(sentences.settings());
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // Has Qt repaint on enter and leave, which the underMouse() test in paintEvent relies on.
  setAttribute(Qt::WA_Hover);
  setFixedSize(sizeHint());
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

void SettingsDoor::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (underMouse() || hasFocus()) {
    Qc::panel(QColor::fromRgba(Qc::fillSand), 8, hasFocus() ? QColor::fromRgba(Qc::accent) : QColor::fromRgba(Qc::fillSand))
        .paint(painter, QRectF(rect()));
  }
  const QColor ink = QColor::fromRgba(active_ ? Qc::restored : Qc::body);
  const qreal side = 17;
  // Centred: in the 32 by 32 button the 17 wide glyph starts at 7.5 both ways.
  paintGlyph(painter, Glyph::tune, QRectF((width() - side) / 2, (height() - side) / 2, side, side), ink);
}

void SettingsDoor::keyPressEvent(QKeyEvent* event) {
  // Enter opens it as Space does.
  if (isPlainEnter(*event)) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

}  // namespace quillet::app
