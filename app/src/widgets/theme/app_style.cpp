#include "widgets/theme/app_style.h"

#include <QFontMetricsF>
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

}  // namespace

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

void AppStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const {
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
