// A document text laid out for a column: one QTextLayout per paragraph (the
// run between two line feeds), its lines already at their heights in the
// whole text. The views own their layouts and hand them over as a
// LaidOutText; the page edges lay the text out for themselves the same way,
// with layOutParagraph, so the two agree.
#pragma once

#include "core/text_style.h"

#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quillet::app {

// One paragraph of a laid-out text. Its layout holds the paragraph's text,
// unit for unit (layoutTextOf), and its lines sit at the paragraph's height:
// the layout's position plus a line's position is where that line stands in
// the whole text.
struct LaidParagraph {
  qsizetype start = 0;  // offset of its first unit in the whole text
  const QTextLayout* layout = nullptr;
};

// A look at laid-out paragraphs, in text order, with the text's full height.
// It owns nothing: the paragraphs and their layouts must outlive it.
class LaidOutText {
 public:
  LaidOutText() = default;
  LaidOutText(std::span<const LaidParagraph> paragraphs, qreal height)
      : paragraphs_(paragraphs), height_(height) {}

  qreal height() const { return height_; }
  std::span<const LaidParagraph> paragraphs() const { return paragraphs_; }
  // The units of the whole text, the line feeds between paragraphs included.
  qsizetype length() const;

  // The top of the caret at the offset, clamped into the text; NaN when
  // nothing is laid out.
  qreal caretTop(qsizetype offset) const;

  // The first box of the character at the offset; none outside the text.
  // A character that draws nothing (a line feed, a page break) gets a box
  // of no width on its line.
  std::optional<QRectF> boxOf(qsizetype offset) const;

  // The boxes of the characters from start to end, one per run of a line,
  // for the lines that reach into top … bottom only.
  std::vector<QRectF> boxesOf(qsizetype start, qsizetype end, qreal top, qreal bottom) const;

  // The paragraphs with a line that reaches into top … bottom.
  std::span<const LaidParagraph> paragraphsBetween(qreal top, qreal bottom) const;

 private:
  std::size_t paragraphAt(qsizetype offset) const;

  std::span<const LaidParagraph> paragraphs_;
  qreal height_ = 0;
};

// The first box of the unit at `within` in one paragraph's layout; `within`
// equal to the paragraph's length is the line feed after it. A unit that
// draws nothing gets a box of no width on its line. None without lines.
std::optional<QRectF> boxInParagraph(const QTextLayout& layout, qsizetype within);

// The paragraph's text as a layout must be given it: the same units, with
// every break that is not a line feed (form feed, vertical tab, next line,
// paragraph separator, a carriage return not ending the paragraph) as a line
// separator, so that it ends a line as it does wherever text is shown.
QString layoutTextOf(QStringView paragraph);

// Lays the paragraph out in the style at the width, its first line at `top`,
// each line centred in a slot of the style's line height; returns where the
// next paragraph begins.
qreal layOutParagraph(QTextLayout& layout, QStringView paragraph, const TextStyle& style, qreal width,
                      qreal top, Qt::LayoutDirection direction = Qt::LeftToRight);

// A whole text laid out in a style at a width, owning its layouts.
class ColumnTextLayout {
 public:
  ColumnTextLayout(QStringView text, const TextStyle& style, qreal width,
                   Qt::LayoutDirection direction = Qt::LeftToRight);
  ColumnTextLayout(const ColumnTextLayout&) = delete;
  ColumnTextLayout& operator=(const ColumnTextLayout&) = delete;

  LaidOutText laidOut() const { return LaidOutText(paragraphs_, height_); }

 private:
  std::vector<std::unique_ptr<QTextLayout>> layouts_;
  std::vector<LaidParagraph> paragraphs_;
  qreal height_ = 0;
};

}  // namespace quillet::app
