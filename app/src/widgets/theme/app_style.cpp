#include "widgets/theme/app_style.h"

#include "core/label_direction.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace quillet::app {

namespace {

// The texts the style draws itself: wrapped, against the right edge, with
// nothing Qt reads out of the text (shortcut marks, tabs).
bool wrappedToTheRight(int flags, const QString& text) {
  const int leftToQt = Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextSingleLine | Qt::TextJustificationForced |
                       Qt::TextIncludeTrailingSpaces;
  return (flags & Qt::TextWordWrap) && (flags & Qt::AlignRight) && !(flags & leftToQt) &&
         !text.contains(QLatin1Char('\t'));
}

// Lays the lines out as QPainter::drawText does for such a text (the same
// breaks, the same heights, so a label keeps the size Qt gave it) and draws
// each with its words against the right edge.
void drawLinesToTheRight(QPainter& painter, const QRectF& rect, int flags, QString text) {
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextOption option;
  // A label says which way its own text reads.
  option.setTextDirection((flags & Qt::TextForceRightToLeft)  ? Qt::RightToLeft
                          : (flags & Qt::TextForceLeftToRight) ? Qt::LeftToRight
                                                               : painter.layoutDirection());
  option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
  QTextLayout layout(text, painter.font(), painter.device());
  layout.setTextOption(option);
  const qreal leading = QFontMetricsF(painter.font(), painter.device()).leading();
  qreal height = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max<qreal>(0, rect.width()));
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();

  qreal top = rect.y();
  if (flags & Qt::AlignBottom) {
    top += rect.height() - height;
  } else if (flags & Qt::AlignVCenter) {
    top += (rect.height() - height) / 2;
  }
  const bool clip = !(flags & Qt::TextDontClip) && (height > rect.height() || top < rect.y());
  painter.save();
  if (clip) painter.setClipRect(rect, Qt::IntersectClip);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    // Where its words end, whatever blank the line keeps after them.
    const QRectF words = line.naturalTextRect();
    line.draw(&painter, QPointF(rect.right() - words.right(), top));
  }
  painter.restore();
}

// A QLabel takes its paragraph's direction from its text's first strong
// letter and mirrors its alignment by it, so "Tab يأخذها" in a right-to-left
// window reads backwards at the left. The app's labels read as
// labelDirection has it, mostly in their own (the window's) direction.
int inTheLabelsDirection(const QPainter& painter, int flags, const QString& text) {
  const QPaintDevice* device = painter.device();
  if (device == nullptr || device->devType() != QInternal::Widget) return flags;
  const auto* label = qobject_cast<const QLabel*>(static_cast<const QWidget*>(device));
  if (label == nullptr) return flags;
  const Qt::LayoutDirection direction = labelDirection(text, label->layoutDirection());
  flags &= ~(Qt::TextForceLeftToRight | Qt::TextForceRightToLeft | Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
  flags |= QStyle::visualAlignment(direction, label->alignment()) & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
  return flags | (direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}

}  // namespace

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

void AppStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const {
  if (painter != nullptr) flags = inTheLabelsDirection(*painter, flags, text);
  if (text.isEmpty() || !wrappedToTheRight(flags, text)) {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    return;
  }
  const QPen pen = painter->pen();
  if (textRole != QPalette::NoRole) painter->setPen(QPen(palette.brush(textRole), pen.widthF()));
  drawLinesToTheRight(*painter, QRectF(rect), flags, text);
  painter->setPen(pen);
}

}  // namespace quillet::app
