#include "widgets/line_gutter/gutter_painter.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/painted_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillet::app {

namespace {

constexpr qreal numberSize = 11;
constexpr qreal numberLineHeight = numberSize * 1.4;
constexpr qreal numberEnd = 13;  // from the gutter's end to the numbers' end
constexpr qreal fillEnd = 5;     // the held fill stops this short of the end
constexpr qreal ruleAt = 4;      // the rule's distance from the end
constexpr qreal numberStart = 3; // the least room before the widest number

// The box at x of the given width as it stands in the painted direction: the
// gutter is drawn left to right and mirrored for right to left.
QRectF placed(qreal x, qreal y, qreal w, qreal h, qreal width, Qt::LayoutDirection direction) {
  return QRectF(direction == Qt::RightToLeft ? width - x - w : x, y, w, h);
}

QFont numberFont(bool held) { return held ? fontOfSize(numberSize, QFont::DemiBold) : fontOfSize(numberSize); }

}  // namespace

int gutterWidthFor(int lineCount) {
  const QFontMetricsF bold(numberFont(true));
  const auto digits = QString::number(std::max(lineCount, 1)).size();
  // Digits need not be of one width: the widest of them, that many times.
  qreal widest = 0;
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    widest = std::max(widest, bold.horizontalAdvance(QString(digits, QChar(digit))));
  }
  return std::max(leastGutterWidth, static_cast<int>(std::ceil(numberStart + widest + numberEnd)));
}

void GutterPainter::paint(QPainter& painter, qreal width, const QRectF& clip) const {
  if (!lines || lines->tops.empty()) return;
  const std::vector<qreal>& tops = lines->tops;
  const auto isHeld = [this](std::size_t line) {
    const auto i = static_cast<int>(line);
    return held && std::min(held->first, held->second) <= i && i <= std::max(held->first, held->second);
  };

  const QFont plain = numberFont(false);
  const QFont bold = numberFont(true);
  const QFontMetricsF plainMetrics(plain);
  const QFontMetricsF boldMetrics(bold);

  painter.save();
  // The first line in view is the one the clip's top falls on.
  for (auto i = static_cast<std::size_t>(*lineAtHeight(*lines, clip.top()));
       i < tops.size() && tops[i] <= clip.bottom(); ++i) {
    const qreal top = tops[i];
    const qreal bottom = std::max(top, i + 1 < tops.size() ? tops[i + 1] : lines->height);
    if (bottom < clip.top()) continue;
    const bool heldLine = isHeld(i);
    if (heldLine) {
      painter.fillRect(placed(0, top, width - fillEnd, bottom - top, width, direction),
                       QColor::fromRgba(Qc::restoredFill));
    }
    const QString number = QString::number(i + 1);
    const QFontMetricsF& metrics = heldLine ? boldMetrics : plainMetrics;
    const qreal numberWidth = metrics.horizontalAdvance(number);
    const QRectF box =
        placed(width - numberEnd - numberWidth, top + 2, numberWidth, numberLineHeight, width, direction);
    // The number's glyphs, centred in the line's slot.
    const QRectF glyphs(box.left(), box.top() + (numberLineHeight - metrics.ascent() - metrics.descent()) / 2,
                        numberWidth, metrics.ascent() + metrics.descent());
    painter.setFont(heldLine ? bold : plain);
    painter.setPen(QColor::fromRgba(heldLine ? Qc::restored : Qc::caption));
    paintText(painter, glyphs, Qt::AlignLeading | Qt::AlignTop | Qt::TextDontClip, number);
  }
  painter.fillRect(placed(width - ruleAt, clip.top(), 1, clip.height(), width, direction),
                   QColor::fromRgba(Qc::hairline));
  painter.restore();
}

}  // namespace quillet::app
