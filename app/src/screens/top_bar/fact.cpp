/*
 * Paints a tool button as two lines, caption over value, in place of the style's own look. The
 * setters store their part and go through rename, which renews the accessible name, the size and
 * the picture together. The size hint and the painting share the same fonts, padding and arrow
 * width, so a change to one of these measures must suit both.
 */
#include "screens/top_bar/fact.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_enter.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace quillet::app {

namespace {

constexpr int padX = 8;
constexpr int padY = 4;
constexpr int arrow = 12;

QFont captionFont() { return fontOfSize(10.5, QFont::DemiBold); }
QFont valueFont() { return fontOfSize(13, QFont::DemiBold); }

}  // namespace

Fact::Fact(const QString& key, const QString& caption, QWidget* parent)
    : QToolButton(parent), caption_(caption), colour_(QColor::fromRgba(Qc::secondary)) {
  setObjectName(key);
  setFocusPolicy(Qt::StrongFocus);
  setAutoRaise(true);
  setAttribute(Qt::WA_Hover);
  setPopupMode(QToolButton::InstantPopup);
  rename();
}

void Fact::setCaption(const QString& caption) {
  caption_ = caption;
  rename();
}

void Fact::setValue(const QString& value, std::optional<QColor> colour) {
  value_ = value;
  colour_ = colour.value_or(QColor::fromRgba(Qc::secondary));
  rename();
}

void Fact::setOpens(bool opens) {
  opens_ = opens;
  rename();
}

// A new text can change the width, so the layout is told as well as the painting; update alone
// would leave the old size.
void Fact::rename() {
  setAccessibleName(caption_ + QStringLiteral(": ") + value_);
  updateGeometry();
  update();
}

// With a caption 40 wide and a value 50 wide that has an arrow, the value line needs 50 + 12 + 2 =
// 64, and the hint is 64 + 16 + 4 = 84. The caption is measured in capitals because it is painted
// so.
QSize Fact::sizeHint() const {
  const QFontMetrics captionMetrics(captionFont());
  const QFontMetrics valueMetrics(valueFont());
  const int value = valueMetrics.horizontalAdvance(value_) + (opens_ || menu() ? arrow + 2 : 0);
  // A little over the measured width, so that rounding never cuts the value.
  const int wide = std::max(captionMetrics.horizontalAdvance(caption_.toUpper()), value) + 2 * padX + 4;
  return {wide, captionMetrics.height() + valueMetrics.height() + 2 * padY};
}

void Fact::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // A disabled fact gets no panel even under the mouse, and is painted fainter below.
  if (isEnabled() && (underMouse() || hasFocus() || isDown())) {
    const QColor edge = hasFocus() ? QColor::fromRgba(Qc::accent) : QColor::fromRgba(Qc::fillSand);
    Qc::panel(QColor::fromRgba(Qc::fillSand), 8, edge).paint(painter, QRectF(rect()));
  }
  if (!isEnabled()) painter.setOpacity(0.6);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const Qt::Alignment toTheEnd = Qt::AlignTrailing | Qt::AlignVCenter;
  const QFontMetrics captionMetrics(captionFont());
  const QRect inner = rect().adjusted(padX, padY, -padX, -padY);
  painter.setFont(captionFont());
  painter.setPen(QColor::fromRgba(Qc::caption));
  paintText(painter, QRect(inner.left(), inner.top(), inner.width(), captionMetrics.height()), toTheEnd,
            caption_.toUpper());
  QRect valueBox(inner.left(), inner.top() + captionMetrics.height(), inner.width(),
                 inner.height() - captionMetrics.height());
  if (opens_ || menu()) {
    // QRect::right() is the last pixel inside, hence the + 1: a box from 0 that is 60 wide has
    // right() 59, so the arrow starts at 48 and fills 48 to 59. From right to left it stands at
    // the left edge instead.
    const QRect arrowBox = rtl ? QRect(valueBox.left(), valueBox.top(), arrow, valueBox.height())
                               : QRect(valueBox.right() - arrow + 1, valueBox.top(), arrow, valueBox.height());
    paintGlyph(painter, Glyph::chevronDown, arrowBox, colour_);
    // The value gives up the arrow's 12 pixels and a gap of 2, the same 14 that sizeHint adds;
    // were they to differ, the value could be cut short at its own preferred width.
    valueBox = rtl ? valueBox.adjusted(arrow + 2, 0, 0, 0) : valueBox.adjusted(0, 0, -arrow - 2, 0);
  }
  painter.setFont(valueFont());
  painter.setPen(colour_);
  paintText(painter, valueBox, toTheEnd, QFontMetrics(valueFont()).elidedText(value_, Qt::ElideRight, valueBox.width()),
            value_);
}

// Alt+Down counts only when there is a menu; without one the key goes on to QToolButton like the
// rest.
void Fact::keyPressEvent(QKeyEvent* event) {
  if (menu() && event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
    showMenu();
    return;
  }
  // Enter presses it as Space does.
  if (isPlainEnter(*event)) {
    click();
    return;
  }
  QToolButton::keyPressEvent(event);
}

}  // namespace quillet::app
