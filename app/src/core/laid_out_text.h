// A document text laid out for a column: one QTextLayout per paragraph (the
// run between two line feeds, or a stretch of a very long one), its lines
// already at their heights in the whole text. The views own their layouts,
// laid out lazily, and hand over what they laid out as a LaidOutText; the
// page edges lay the text out for themselves the same way, with
// layOutParagraph, so the two agree.
#pragma once

#include "core/text_geometry.h"
#include "core/text_style.h"

#include <QDeadlineTimer>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quillet::app {

// One paragraph (or block of one) of a laid-out text. Its layout holds its text,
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

  // The boxes of the characters from start to end, one per run of a line
  // that takes room, for the lines that reach into top … bottom only.
  std::vector<QRectF> boxesOf(qsizetype start, qsizetype end, qreal top, qreal bottom) const;

  // The paragraphs with a line that reaches into top … bottom.
  std::span<const LaidParagraph> paragraphsBetween(qreal top, qreal bottom) const;

  // The offset at a point: with CursorOnCharacter the character under it,
  // else the caret position nearest to it; past a line's end, the line's end.
  // None when nothing is laid out.
  std::optional<qsizetype> offsetAt(QPointF point,
                                    QTextLine::CursorPosition how = QTextLine::CursorBetweenCharacters) const;

  // The caret at the offset, clamped into the text: a box of no width, a
  // line high; none when nothing is laid out.
  std::optional<QRectF> caretAt(qsizetype offset) const;

  // Where the characters from start to end stand on their baselines, one
  // stretch per run of a line, for the lines that reach into top … bottom.
  std::vector<QLineF> baselinesOf(qsizetype start, qsizetype end, qreal top, qreal bottom) const;

 private:
  std::size_t paragraphAt(qsizetype offset) const;
  // Calls `visit` with each glyph run of the characters from start to end,
  // its line and its paragraph, for the lines that reach into top … bottom.
  template <typename Visit>
  void forEachRun(qsizetype start, qsizetype end, qreal top, qreal bottom, Visit visit) const;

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
                      qreal top, Qt::LayoutDirection direction = Qt::LeftToRight,
                      const QList<QTextLayout::FormatRange>& formats = {});

// A whole text laid out in a style at a width, owning its layouts, block by
// block. A block is a paragraph, or a stretch of a very long one cut after a
// space, so that no one layout takes long; every line of a block stands in a
// slot of the style's line height, so a block's height is its rows times
// that height.
//
// Built lazily, it lays out only the blocks it is asked for and estimates the
// height of the others from their lengths; refine() measures those near a
// height in slices, keeping no layout, so a view of a long text paints its
// first screen at once and learns the real heights around where the user
// reads. Built eagerly, everything is laid out before the constructor
// returns.
class ColumnTextLayout {
 public:
  // The formats of the block from `start` to `end` of the text, as ranges
  // within the block: how marks and tokens look. Called whenever a block is
  // laid out or measured.
  using Formats = std::function<QList<QTextLayout::FormatRange>(qsizetype start, qsizetype end)>;
  struct Lazily {};

  // The longest block, in UTF-16 units.
  static constexpr qsizetype longestBlock = 16384;
  // How far from a height, in UTF-16 units either way, refine() measures.
  // Shaping a text costs about a second per MiB: a view measures the pages
  // a reader can get to by scrolling, and a text of many MiB keeps the
  // estimates of its far parts rather than keeping the program busy.
  static constexpr qsizetype refineReach = qsizetype{1} << 18;

  ColumnTextLayout(const QString& text, const TextStyle& style, qreal width,
                   Qt::LayoutDirection direction = Qt::LeftToRight);
  ColumnTextLayout(Lazily, const QString& text, const TextStyle& style, qreal width,
                   Qt::LayoutDirection direction = Qt::LeftToRight, Formats formats = {});
  ColumnTextLayout(const ColumnTextLayout&) = delete;
  ColumnTextLayout& operator=(const ColumnTextLayout&) = delete;
  ~ColumnTextLayout();

  const QString& text() const { return text_; }
  const TextStyle& style() const { return style_; }
  qreal width() const { return width_; }
  Qt::LayoutDirection direction() const { return direction_; }

  // The text's height: exact where blocks were laid out or measured, an
  // estimate elsewhere.
  qreal height() const;
  // Counts every change of a height or a layout; what was worked out from the
  // layout at one count holds while it stays.
  quint64 generation() const { return generation_; }
  // Every block's height is exact.
  bool measured() const { return unmeasured_ == 0; }
  // Every block within refineReach of the height is exact.
  bool measuredNear(qreal near) const;

  std::size_t blockCount() const { return blocks_.size(); }
  bool holdsLayout(std::size_t block) const { return layouts_[block] != nullptr; }
  TextRange blockRange(std::size_t block) const;
  qreal topOf(std::size_t block) const;
  std::size_t blockOf(qsizetype offset) const;
  // The block whose slots reach over the height; the first above the text,
  // the last below it.
  std::size_t blockAtHeight(qreal y) const;

  // Lays out the block if it is not laid out yet, and returns its layout,
  // placed at the block's top.
  const QTextLayout& layOutBlock(std::size_t block);
  // Lays out every block that reaches into top … bottom, again while laying
  // them out moves others into the range.
  void layOut(qreal top, qreal bottom);
  // Measures blocks within refineReach of `near` whose height is still an
  // estimate until the deadline passes, nearest first. True while some may
  // remain.
  bool refine(const QDeadlineTimer& deadline, qreal near = 0);
  // Lets go of the layouts of blocks outside top … bottom once more than a
  // few hundred are kept.
  void keepOnly(qreal top, qreal bottom);
  // The formats of the text from `start` to `end` changed: its blocks are
  // laid out and measured again when next asked for. When they changed
  // nothing of the glyphs' widths (only colours), the blocks keep their
  // heights and are only laid out again to be drawn.
  enum class Widths { mayChange, stay };
  void restyle(qsizetype start, qsizetype end, Widths widths = Widths::mayChange);
  // A new width: every height becomes an estimate again.
  void setWidth(qreal width);

  // The laid-out blocks that reach into top … bottom, laying them out first;
  // the look holds until the next call.
  LaidOutText laidOutBetween(qreal top, qreal bottom);
  // Everything, when built eagerly; the last look asked for otherwise.
  LaidOutText laidOut() const { return LaidOutText(window_, height()); }

  // The top of the caret at the start of each line (the run between two
  // line feeds): exact where laid out, estimated elsewhere.
  std::vector<qreal> lineTops() const;
  // The middle of the row that holds the offset: exact where laid out,
  // estimated in proportion to the offset elsewhere. NaN outside the text.
  qreal rowMiddleOf(qsizetype offset) const;

 private:
  struct Block {
    qsizetype start = 0;
    qsizetype end = 0;  // the line feed after it, or where a long paragraph is cut
    qint64 rows = 1;
    bool measured = false;
  };

  void cutIntoBlocks();
  // The first and the last block within refineReach of the block.
  std::pair<std::size_t, std::size_t> reachOf(std::size_t block) const;
  qint64 estimatedRows(const Block& block) const;
  qint64 rowsBefore(std::size_t block) const;
  qint64 layOutInto(QTextLayout& layout, const Block& block) const;
  void setRows(std::size_t block, qint64 rows);
  void forget(std::size_t block);

  QString text_;
  TextStyle style_;
  qreal width_ = 0;
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
  Formats formats_;
  qreal characterWidth_ = 0;  // the style's average advance, for estimates
  qreal firstLineDrop_ = 0;   // from a slot's top to its line's top

  std::vector<Block> blocks_;
  std::vector<std::unique_ptr<QTextLayout>> layouts_;  // per block; none while not laid out
  std::vector<std::size_t> kept_;                      // the blocks that hold a layout
  mutable std::vector<qint64> rowsBefore_;             // one more entry than blocks
  mutable std::size_t validUpTo_ = 0;                  // the last entry of rowsBefore_ that holds
  std::size_t unmeasured_ = 0;
  // The blocks that begin a line (the text's start or right after a line
  // feed): the gutter asks for their tops on every change of a height.
  std::vector<std::size_t> lineStarts_;
  quint64 generation_ = 0;
  std::vector<LaidParagraph> window_;
};

}  // namespace quillet::app
