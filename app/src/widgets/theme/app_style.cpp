#include "widgets/theme/app_style.h"

#include "widgets/bits/painted_text.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace quillet::app {

namespace {

// The side a style's flags place a text at, read from the start edge: Qt's
// own widgets hand the style an alignment already turned for their direction.
Qt::Alignment fromTheStartEdge(int flags, Qt::LayoutDirection direction) {
  Qt::Alignment side = Qt::Alignment(QFlag(flags)) & Qt::AlignHorizontal_Mask;
  if ((side & Qt::AlignAbsolute) && direction == Qt::RightToLeft && (side & (Qt::AlignLeft | Qt::AlignRight))) {
    side ^= Qt::AlignLeft | Qt::AlignRight;
  }
  return side & ~Qt::AlignAbsolute;
}

}  // namespace

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
  if (element != CE_ItemViewItem || item == nullptr || item->text.isEmpty() || painter == nullptr ||
      paintedWidget(*painter) == nullptr) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // The row as Qt draws it, its text left out; then the text, laid out as
  // every painted text is.
  QStyleOptionViewItem withoutText = *item;
  withoutText.text.clear();
  QProxyStyle::drawControl(element, &withoutText, painter, widget);
  QPalette::ColorGroup group = (item->state & State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  if (group == QPalette::Normal && !(item->state & State_Active)) group = QPalette::Inactive;
  const int margin = proxy()->pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect box = proxy()->subElementRect(SE_ItemViewItemText, item, widget).adjusted(margin, 0, -margin, 0);
  painter->save();
  painter->setFont(item->font);
  const bool selected = item->state & State_Selected;
  painter->setPen(item->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  const bool wraps = item->features & QStyleOptionViewItem::WrapText;
  const QString shown =
      wraps ? item->text : QFontMetrics(item->font).elidedText(item->text, item->textElideMode, box.width());
  paintText(*painter, box, int(item->displayAlignment) | (wraps ? Qt::TextWordWrap : 0), shown, item->text);
  painter->restore();
}

void AppStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const {
  QWidget* widget = painter != nullptr ? paintedWidget(*painter) : nullptr;
  if (widget == nullptr || text.isEmpty()) {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    return;
  }
  // A QLabel hands over its alignment turned by its text's first letter;
  // its own is the one asked.
  const auto* label = qobject_cast<const QLabel*>(widget);
  const Qt::Alignment asked =
      label != nullptr ? label->alignment() : fromTheStartEdge(flags, widget->layoutDirection());
  const TextLayout layout = textLayoutOn(*widget, text, asked);
  flags = laidOutFlags(flags, layout);
  if (wrappedToTheRight(flags, text)) {
    const QPen pen = painter->pen();
    if (textRole != QPalette::NoRole) painter->setPen(QPen(palette.brush(textRole), pen.widthF()));
    drawLaidOut(*painter, QRectF(rect), flags, text);
    painter->setPen(pen);
  } else {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
  }
  notePainted(*widget, text, layout, asked);
}

}  // namespace quillet::app
