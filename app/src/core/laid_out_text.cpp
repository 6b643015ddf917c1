#include "core/laid_out_text.h"

#include <QGlyphRun>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillet::app {

namespace {

qsizetype textSize(const LaidParagraph& paragraph) { return paragraph.layout->text().size(); }

qreal paragraphTop(const LaidParagraph& paragraph) {
  const QTextLayout& layout = *paragraph.layout;
  return layout.position().y() + (layout.lineCount() > 0 ? layout.lineAt(0).y() : 0);
}

qreal paragraphBottom(const LaidParagraph& paragraph) {
  const QTextLayout& layout = *paragraph.layout;
  if (layout.lineCount() == 0) return layout.position().y();
  const QTextLine last = layout.lineAt(layout.lineCount() - 1);
  return layout.position().y() + last.y() + last.height();
}

// A break that ends a line where text is shown, other than the line feed
// that ends the paragraph.
bool breaksTheLine(QStringView paragraph, qsizetype i) {
  switch (paragraph[i].unicode()) {
    case 0x000B:
    case 0x000C:
    case 0x0085:
    case 0x2029:
      return true;
    case 0x000D:  // a carriage return before the line feed belongs to it
      return i + 1 < paragraph.size();
    default:
      return false;
  }
}

}  // namespace

qsizetype LaidOutText::length() const {
  if (paragraphs_.empty()) return 0;
  return paragraphs_.back().start + textSize(paragraphs_.back());
}

std::size_t LaidOutText::paragraphAt(qsizetype offset) const {
  const auto after = std::ranges::upper_bound(paragraphs_, offset, {}, &LaidParagraph::start);
  return after == paragraphs_.begin() ? 0 : static_cast<std::size_t>(after - paragraphs_.begin()) - 1;
}

qreal LaidOutText::caretTop(qsizetype offset) const {
  if (paragraphs_.empty()) return std::numeric_limits<qreal>::quiet_NaN();
  const LaidParagraph& paragraph = paragraphs_[paragraphAt(std::clamp<qsizetype>(offset, 0, length()))];
  const qsizetype within = std::clamp<qsizetype>(offset - paragraph.start, 0, textSize(paragraph));
  const QTextLine line = paragraph.layout->lineForTextPosition(static_cast<int>(within));
  if (!line.isValid()) return std::numeric_limits<qreal>::quiet_NaN();
  return paragraph.layout->position().y() + line.y();
}

std::optional<QRectF> LaidOutText::boxOf(qsizetype offset) const {
  if (offset < 0 || offset >= length()) return std::nullopt;
  const LaidParagraph& paragraph = paragraphs_[paragraphAt(offset)];
  return boxInParagraph(*paragraph.layout, offset - paragraph.start);
}

std::optional<QRectF> boxInParagraph(const QTextLayout& layout, qsizetype within) {
  if (layout.lineCount() == 0 || within < 0 || within > layout.text().size()) return std::nullopt;
  const int unit = static_cast<int>(within);
  // The line feed ending the paragraph is in no layout: it stands at the end
  // of the paragraph's last line.
  const QTextLine line =
      unit < layout.text().size() ? layout.lineForTextPosition(unit) : layout.lineAt(layout.lineCount() - 1);
  if (!line.isValid()) return std::nullopt;
  const qreal x1 = line.cursorToX(unit);
  const qreal x2 = line.cursorToX(std::max(unit, std::min(unit + 1, line.textStart() + line.textLength())));
  return QRectF(layout.position() + QPointF(std::min(x1, x2), line.y()),
                QSizeF(std::abs(x2 - x1), line.height()));
}

std::vector<QRectF> LaidOutText::boxesOf(qsizetype start, qsizetype end, qreal top, qreal bottom) const {
  const qsizetype from = std::clamp<qsizetype>(std::min(start, end), 0, length());
  const qsizetype to = std::clamp<qsizetype>(std::max(start, end), 0, length());
  std::vector<QRectF> boxes;
  if (from >= to) return boxes;
  for (const LaidParagraph& paragraph : paragraphsBetween(top, bottom)) {
    if (paragraph.start >= to || paragraph.start + textSize(paragraph) <= from) continue;
    const QTextLayout& layout = *paragraph.layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      const qreal lineTop = layout.position().y() + line.y();
      if (lineTop > bottom || lineTop + line.height() < top) continue;
      const qsizetype first = std::max<qsizetype>(from - paragraph.start, line.textStart());
      const qsizetype last = std::min<qsizetype>(to - paragraph.start, line.textStart() + line.textLength());
      if (first >= last) continue;
      for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(first), static_cast<int>(last - first))) {
        boxes.push_back(run.boundingRect().translated(layout.position()));
      }
    }
  }
  return boxes;
}

std::span<const LaidParagraph> LaidOutText::paragraphsBetween(qreal top, qreal bottom) const {
  const auto first = std::ranges::partition_point(
      paragraphs_, [&](const LaidParagraph& paragraph) { return paragraphBottom(paragraph) < top; });
  const auto last = std::partition_point(first, paragraphs_.end(), [&](const LaidParagraph& paragraph) {
    return paragraphTop(paragraph) <= bottom;
  });
  return {first, last};
}

QString layoutTextOf(QStringView paragraph) {
  QString text = paragraph.toString();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (breaksTheLine(paragraph, i)) text[i] = QChar::LineSeparator;
  }
  return text;
}

qreal layOutParagraph(QTextLayout& layout, QStringView paragraph, const TextStyle& style, qreal width,
                      qreal top, Qt::LayoutDirection direction) {
  layout.setText(layoutTextOf(paragraph));
  layout.setFont(style.font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(direction);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max<qreal>(width, 0));
    line.setPosition(QPointF(0, top + (style.lineHeight - line.height()) / 2));
    top += style.lineHeight;
  }
  layout.endLayout();
  return top;
}

ColumnTextLayout::ColumnTextLayout(QStringView text, const TextStyle& style, qreal width,
                                   Qt::LayoutDirection direction) {
  qsizetype start = 0;
  for (;;) {
    const qsizetype feed = text.indexOf(u'\n', start);
    const QStringView paragraph = text.sliced(start, (feed < 0 ? text.size() : feed) - start);
    layouts_.push_back(std::make_unique<QTextLayout>());
    height_ = layOutParagraph(*layouts_.back(), paragraph, style, width, height_, direction);
    paragraphs_.push_back({start, layouts_.back().get()});
    if (feed < 0) break;
    start = feed + 1;
  }
}

}  // namespace quillet::app
