#include "text_fits.h"

#include "recorded_painting.h"
#include "widgets/bits/layout_marks.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariant>

#include <algorithm>

namespace quillet::app::tour {

namespace {

// A pixel of rounding either way between layout and painting.
constexpr qreal kSlack = 1.0;

// What the widget holds as its text, whole: an elided text shows in its
// tooltip or its spoken name, never as it was drawn.
QStringList ownTexts(const QWidget& widget) {
  QStringList texts{widget.accessibleName(), widget.toolTip()};
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) texts << label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) texts << button->text();
  return texts;
}

bool cutWithAnEllipsis(const QString& drawn, const QStringList& own) {
  if (!drawn.contains(QChar(0x2026))) return false;
  const QString shown = drawn.trimmed();
  return std::none_of(own.cbegin(), own.cend(), [&](const QString& text) { return text.contains(shown); });
}

// By its edges, so that a text of no width (a mark that only sets the
// direction) counts as where it stands.
bool within(const QRectF& box, const QRectF& room) {
  return box.left() >= room.left() - kSlack && box.right() <= room.right() + kSlack &&
         box.top() >= room.top() - kSlack && box.bottom() <= room.bottom() + kSlack;
}

bool paintedWhole(QWidget& widget) {
  testing::RecordedPainting device(widget.size(), widget.logicalDpiY());
  // The widget's own painting only: its children are widgets of their own.
  widget.render(&device, QPoint(), QRegion(), {});
  const QRectF room(QPointF(), QSizeF(widget.size()));
  const QStringList own = ownTexts(widget);
  return std::none_of(device.drawn().cbegin(), device.drawn().cend(), [&](const testing::RecordedPainting::Drawn& drawn) {
    if (drawn.text.trimmed().isEmpty()) return false;
    return cutWithAnEllipsis(drawn.text, own) || !within(drawn.box, room) ||
           (drawn.clip && !within(drawn.box, *drawn.clip));
  });
}

// A plain QLabel given less room than Qt asks for it.
bool plainLabelHasItsRoom(const QLabel& label) {
  if (label.metaObject() != &QLabel::staticMetaObject || label.text().isEmpty()) return true;
  if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height() + kSlack;
  const QSize asked = label.minimumSizeHint();
  return asked.width() <= label.width() + kSlack && asked.height() <= label.height() + kSlack;
}

}  // namespace

bool showsAText(const QWidget& widget) {
  return qobject_cast<const QLabel*>(&widget) != nullptr || qobject_cast<const QAbstractButton*>(&widget) != nullptr;
}

bool textFits(QWidget& widget) {
  if (!showsAText(widget) || widget.property(kMeantToElide).toBool()) return true;
  if (const auto* label = qobject_cast<const QLabel*>(&widget); label && !plainLabelHasItsRoom(*label)) return false;
  return paintedWhole(widget);
}

}  // namespace quillet::app::tour
