/*
 * Lays out a long text as a column of equal rows and answers where its characters stand.
 * ColumnTextLayout cuts the text into blocks, gives each an estimated row count, and lays out the
 * blocks a stretch of height touches, putting real counts in place of estimates. A block's top is
 * the sum of the rows above it, so a changed count moves everything below. LaidOutText reads
 * carets, boxes and offsets from the paragraphs laid out for such a stretch; their offsets count
 * from the start of the whole text.
 */
#include "core/laid_out_text.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillet::app {

namespace {

qsizetype textSize(const LaidParagraph& paragraph) { return paragraph.layout->text().size(); }

// A layout without lines has no height: its top and bottom are both its position.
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
  // Starts are offsets in the whole text, so the line feeds between paragraphs are counted
  // although no layout holds them.
  return paragraphs_.back().start + textSize(paragraphs_.back());
}

std::size_t LaidOutText::paragraphAt(qsizetype offset) const {
  // The paragraph before the first one that starts later. With starts 0 and 6, offset 5, the line
  // feed, belongs to the first and offset 6 to the second.
  const auto after = std::ranges::upper_bound(paragraphs_, offset, {}, &LaidParagraph::start);
  return after == paragraphs_.begin() ? 0 : static_cast<std::size_t>(after - paragraphs_.begin()) - 1;
}

qreal LaidOutText::caretTop(qsizetype offset) const {
  if (paragraphs_.empty()) return std::numeric_limits<qreal>::quiet_NaN();
  const LaidParagraph& paragraph = paragraphs_[paragraphAt(std::clamp<qsizetype>(offset, 0, length()))];
  // Clamped again within the paragraph, because the paragraphs may begin far into the text and an
  // offset before them must land on their first character.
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
  // An offset equal to the text's size is let through: it is the line feed's place.
  if (layout.lineCount() == 0 || within < 0 || within > layout.text().size()) return std::nullopt;
  const int unit = static_cast<int>(within);
  // The line feed ending the paragraph is in no layout: it stands at the end
  // of the paragraph's last line.
  const QTextLine line =
      unit < layout.text().size() ? layout.lineForTextPosition(unit) : layout.lineAt(layout.lineCount() - 1);
  if (!line.isValid()) return std::nullopt;
  const qreal x1 = line.cursorToX(unit);
  // The right-hand cursor stops at the line's end, so a line feed gets a box of no width. In
  // right-to-left text x2 is left of x1, hence the smaller of the two and the absolute difference
  // below.
  const qreal x2 = line.cursorToX(std::max(unit, std::min(unit + 1, line.textStart() + line.textLength())));
  return QRectF(layout.position() + QPointF(std::min(x1, x2), line.y()),
                QSizeF(std::abs(x2 - x1), line.height()));
}

// Walks the glyph runs of a character range, given in either order, that lie on lines touching the
// heights from top to bottom. The range is cut to each line, and a line of mixed direction or
// fonts may give several runs.
template <typename Visit>
void LaidOutText::forEachRun(qsizetype start, qsizetype end, qreal top, qreal bottom, Visit visit) const {
  const qsizetype from = std::clamp<qsizetype>(std::min(start, end), 0, length());
  const qsizetype to = std::clamp<qsizetype>(std::max(start, end), 0, length());
  if (from >= to) return;
  for (const LaidParagraph& paragraph : paragraphsBetween(top, bottom)) {
    if (paragraph.start >= to || paragraph.start + textSize(paragraph) <= from) continue;
    const QTextLayout& layout = *paragraph.layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      const qreal lineTop = layout.position().y() + line.y();
      if (lineTop > bottom || lineTop + line.height() < top) continue;
      // Both ends are in the paragraph's own units. For a paragraph starting at 100, a range of
      // 110 to 130 and a line of units 5 to 25, this gives 10 to 25.
      const qsizetype first = std::max<qsizetype>(from - paragraph.start, line.textStart());
      const qsizetype last = std::min<qsizetype>(to - paragraph.start, line.textStart() + line.textLength());
      if (first >= last) continue;
      for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(first), static_cast<int>(last - first))) {
        visit(run, line, layout);
      }
    }
  }
}

std::vector<QRectF> LaidOutText::boxesOf(qsizetype start, qsizetype end, qreal top, qreal bottom) const {
  std::vector<QRectF> boxes;
  forEachRun(start, end, top, bottom, [&](const QGlyphRun& run, const QTextLine&, const QTextLayout& layout) {
    // A format character (a token's isolate) takes no room and has no box.
    const QRectF box = run.boundingRect();
    if (box.width() > 0) boxes.push_back(box.translated(layout.position()));
  });
  return boxes;
}

std::vector<QLineF> LaidOutText::baselinesOf(qsizetype start, qsizetype end, qreal top, qreal bottom) const {
  std::vector<QLineF> baselines;
  forEachRun(start, end, top, bottom,
             [&](const QGlyphRun& run, const QTextLine& line, const QTextLayout& layout) {
               const QRectF box = run.boundingRect().translated(layout.position());
               // The height comes from the line, not the run, so runs of different fonts on one
               // line share one straight baseline.
               const qreal y = layout.position().y() + line.y() + line.ascent();
               baselines.emplace_back(box.left(), y, box.right(), y);
             });
  return baselines;
}

std::optional<qsizetype> LaidOutText::offsetAt(QPointF point, QTextLine::CursorPosition how) const {
  if (paragraphs_.empty()) return std::nullopt;
  // The paragraph whose lines reach furthest down past the point, or, in the
  // gap between two paragraphs, the nearer of the two.
  auto at = std::ranges::partition_point(
      paragraphs_, [&](const LaidParagraph& paragraph) { return paragraphBottom(paragraph) <= point.y(); });
  // Below the last paragraph, the point belongs to that last one.
  if (at == paragraphs_.end()) {
    --at;
  } else if (at != paragraphs_.begin() && point.y() < paragraphTop(*at) &&
             paragraphTop(*at) - point.y() > point.y() - paragraphBottom(*(at - 1))) {
    --at;
  }
  const QTextLayout& layout = *at->layout;
  if (layout.lineCount() == 0) return at->start;
  const QPointF within = point - layout.position();
  int index = 0;
  while (index + 1 < layout.lineCount() && layout.lineAt(index).rect().bottom() <= within.y()) ++index;
  const QTextLine line = layout.lineAt(index);
  const QRectF drawn = line.naturalTextRect();
  const bool rightToLeft = layout.textOption().textDirection() == Qt::RightToLeft;
  // The end of a line is its left edge when the text reads from the right.
  const bool pastTheEnd = rightToLeft ? within.x() < drawn.left() : within.x() > drawn.right();
  const int lineEnd = line.textStart() + line.textLength();
  if (how == QTextLine::CursorOnCharacter && pastTheEnd && line.textLength() > 0) {
    // Past the end of a line that wrapped after a space (or ends a block cut
    // there), the pointer is on that space, not on the next line's first word.
    const QChar last = layout.text().at(lineEnd - 1);
    if (last.isSpace()) return at->start + lineEnd - 1;
    return at->start + lineEnd;
  }
  return at->start + line.xToCursor(within.x(), how);
}

std::optional<QRectF> LaidOutText::caretAt(qsizetype offset) const {
  if (paragraphs_.empty()) return std::nullopt;
  const LaidParagraph& paragraph = paragraphs_[paragraphAt(std::clamp<qsizetype>(offset, 0, length()))];
  const int within =
      static_cast<int>(std::clamp<qsizetype>(offset - paragraph.start, 0, textSize(paragraph)));
  const QTextLayout& layout = *paragraph.layout;
  const QTextLine line = within < layout.text().size() ? layout.lineForTextPosition(within)
                                                       : layout.lineAt(layout.lineCount() - 1);
  if (!line.isValid()) return std::nullopt;
  // A caret has no width. In a paragraph's last position the line was taken by number, so it stays
  // on the last line.
  return QRectF(layout.position() + QPointF(line.cursorToX(within), line.y()), QSizeF(0, line.height()));
}

std::span<const LaidParagraph> LaidOutText::paragraphsBetween(qreal top, qreal bottom) const {
  // Both searches halve the list, so the paragraphs must stand from top to bottom. One that merely
  // touches either height is included.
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
    // One unit is replaced by one unit, so an offset in the layout is still the same offset in the
    // paragraph.
    if (breaksTheLine(paragraph, i)) text[i] = QChar::LineSeparator;
  }
  return text;
}

// Places each line in a slot of the style's height, starting at the given top, and returns the
// height just below the last slot, where a following paragraph would begin.
qreal layOutParagraph(QTextLayout& layout, QStringView paragraph, const TextStyle& style, qreal width,
                      qreal top, Qt::LayoutDirection direction,
                      const QList<QTextLayout::FormatRange>& formats) {
  layout.setText(layoutTextOf(paragraph));
  layout.setFont(style.font);
  layout.setFormats(formats);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(direction);
  // A layout aligns by the option alone, whatever the direction: a text that
  // reads from the right starts at the right edge.
  option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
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

namespace {

// More layouts than this kept by a view are let go of outside its screen.
constexpr std::size_t keptLayouts = 256;

// A unit that must not begin a block: the second half of a surrogate pair, a
// mark or joiner that belongs to the character before it, or anything right
// after a carriage return (which may be a line break of its own).
bool clingsToWhatComesBefore(QStringView text, qsizetype i) {
  const QChar unit = text[i];
  return unit.isLowSurrogate() || unit.isMark() || unit == QChar(0x200D) || unit == QChar(0x200C) ||
         text[i - 1] == u'\r';
}

// Where to cut a paragraph that runs past `limit`: after the last space or tab
// in the second half of the stretch, or, in a stretch without one, at the
// limit moved back to a character's start.
qsizetype cutBefore(QStringView text, qsizetype start, qsizetype limit) {
  // The space stays at the end of the earlier block. From 0 with a limit of 1000, places 1000 down
  // to 501 are tried, and a space at 899 cuts at 900.
  for (qsizetype i = limit; i > start + (limit - start) / 2; --i) {
    if (text[i - 1] == u' ' || text[i - 1] == u'\t') return i;
  }
  qsizetype cut = limit;
  while (cut > start + 1 && clingsToWhatComesBefore(text, cut)) --cut;
  return cut;
}

}  // namespace

ColumnTextLayout::ColumnTextLayout(const QString& text, const TextStyle& style, qreal width,
                                   Qt::LayoutDirection direction)
    : ColumnTextLayout(Lazily{}, text, style, width, direction) {
  // All blocks are laid out before the height is asked for, so the window below spans real row
  // counts, not estimates.
  for (std::size_t i = 0; i < blocks_.size(); ++i) layOutBlock(i);
  laidOutBetween(0, height());
}

ColumnTextLayout::ColumnTextLayout(Lazily, const QString& text, const TextStyle& style, qreal width,
                                   Qt::LayoutDirection direction, Formats formats)
    : text_(text), style_(style), width_(width), direction_(direction), formats_(std::move(formats)) {
  // At least 1, because estimatedRows divides by it.
  characterWidth_ = std::max<qreal>(QFontMetricsF(style_.font).averageCharWidth(), 1);
  // Where a line of the style stands in its slot, as a layout puts it.
  QTextLayout sample;
  layOutParagraph(sample, u"x", style_, 100, 0);
  firstLineDrop_ = sample.lineAt(0).y();
  cutIntoBlocks();
}

ColumnTextLayout::~ColumnTextLayout() = default;

// Makes one block for each line of the text, or several for a line longer than longestBlock. The
// line feed is in no block: "ab", an empty line and "cd" give 0 to 2, 3 to 3 and 4 to 6. An empty
// text still gets one empty block, so the lookups have a block to return.
void ColumnTextLayout::cutIntoBlocks() {
  const QStringView text(text_);
  qsizetype start = 0;
  for (;;) {
    const qsizetype feed = text.indexOf(u'\n', start);
    const qsizetype end = feed < 0 ? text.size() : feed;
    while (end - start > longestBlock) {
      const qsizetype cut = cutBefore(text, start, start + longestBlock);
      blocks_.push_back({start, cut});
      start = cut;
    }
    blocks_.push_back({start, end});
    if (feed < 0) break;
    start = feed + 1;
  }
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    Block& block = blocks_[i];
    block.rows = estimatedRows(block);
    // Only a block that begins a line of the text counts here; the later pieces of a cut line do
    // not, so lineTops gives one top per line.
    if (block.start == 0 || text[block.start - 1] == u'\n') lineStarts_.push_back(i);
  }
  layouts_.resize(blocks_.size());
  // One entry more than there are blocks: the last is the total.
  rowsBefore_.assign(blocks_.size() + 1, 0);
  validUpTo_ = 0;
  unmeasured_ = blocks_.size();
}

qint64 ColumnTextLayout::estimatedRows(const Block& block) const {
  // At a width of 300 and an average character of 7, a row takes 42 characters, so a run of 100 is
  // estimated at 3 rows. An empty run still takes one.
  const qreal perRow = std::max<qreal>(1, std::floor(std::max<qreal>(width_, 0) / characterWidth_));
  const QStringView text = QStringView(text_).sliced(block.start, block.end - block.start);
  qint64 rows = 0;
  qsizetype run = 0;
  const auto endRow = [&] { rows += std::max<qint64>(1, static_cast<qint64>(std::ceil(run / perRow))); };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!breaksTheLine(text, i)) {
      ++run;
      continue;
    }
    endRow();
    run = 0;
  }
  endRow();
  return rows;
}

qint64 ColumnTextLayout::rowsBefore(std::size_t block) const {
  // Entries up to and including validUpTo_ are right; the later ones are summed again from there,
  // and only when one of them is asked for.
  if (block > validUpTo_) {
    for (std::size_t i = validUpTo_; i < blocks_.size(); ++i)
      rowsBefore_[i + 1] = rowsBefore_[i] + blocks_[i].rows;
    validUpTo_ = blocks_.size();
  }
  return rowsBefore_[block];
}

qreal ColumnTextLayout::height() const { return rowsBefore(blocks_.size()) * style_.lineHeight; }

TextRange ColumnTextLayout::blockRange(std::size_t block) const {
  return {blocks_[block].start, blocks_[block].end};
}

qreal ColumnTextLayout::topOf(std::size_t block) const { return rowsBefore(block) * style_.lineHeight; }

std::size_t ColumnTextLayout::blockOf(qsizetype offset) const {
  const auto after = std::ranges::upper_bound(blocks_, offset, {}, &Block::start);
  return after == blocks_.begin() ? 0 : static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

std::size_t ColumnTextLayout::blockAtHeight(qreal y) const {
  // Called for its effect: it brings all the sums up to date before they are searched directly.
  rowsBefore(blocks_.size());
  const qint64 row = y <= 0 ? 0 : static_cast<qint64>(std::floor(y / style_.lineHeight));
  const auto first = rowsBefore_.begin();
  // The total is left out of the search, so a height below the text gives the last block. With
  // blocks of 3, 2 and 4 rows the sums are 0, 3 and 5, and row 3 falls in the second block.
  const auto after = std::upper_bound(first, first + static_cast<std::ptrdiff_t>(blocks_.size()), row);
  return after == first ? 0 : static_cast<std::size_t>(after - first) - 1;
}

qint64 ColumnTextLayout::layOutInto(QTextLayout& layout, const Block& block) const {
  const QStringView text = QStringView(text_).sliced(block.start, block.end - block.start);
  // The ranges go to the layout unchanged, so the callback must count them from the block's start,
  // though it is asked with offsets in the whole text.
  const QList<QTextLayout::FormatRange> formats =
      formats_ ? formats_(block.start, block.end) : QList<QTextLayout::FormatRange>{};
  layOutParagraph(layout, text, style_, width_, 0, direction_, formats);
  return std::max(1, layout.lineCount());
}

void ColumnTextLayout::setRows(std::size_t block, qint64 rows) {
  Block& changed = blocks_[block];
  if (!changed.measured) {
    changed.measured = true;
    --unmeasured_;
  }
  // An estimate that proves right moves nothing, so the sums and the generation stay.
  if (changed.rows == rows) return;
  changed.rows = rows;
  // The sum before this block does not include its own rows, so it stays valid; only those after
  // it are stale.
  validUpTo_ = std::min(validUpTo_, block);
  ++generation_;
}

const QTextLayout& ColumnTextLayout::layOutBlock(std::size_t block) {
  std::unique_ptr<QTextLayout>& layout = layouts_[block];
  if (!layout) {
    layout = std::make_unique<QTextLayout>();
    setRows(block, layOutInto(*layout, blocks_[block]));
    kept_.push_back(block);
    ++generation_;
  }
  // Set on every call, even for a kept layout, because blocks above may have changed their rows
  // since it was last placed.
  layout->setPosition(QPointF(0, topOf(block)));
  return *layout;
}

void ColumnTextLayout::layOut(qreal top, qreal bottom) {
  // Repeated until a pass lays out nothing: a block with fewer rows than estimated pulls later
  // blocks up into the stretch. Each further pass needs a newly laid block, so the loop ends.
  for (bool laidAny = true; laidAny;) {
    laidAny = false;
    const std::size_t last = blockAtHeight(bottom);
    for (std::size_t i = blockAtHeight(top); i <= last; ++i) {
      if (layouts_[i]) continue;
      layOutBlock(i);
      laidAny = true;
    }
  }
}

std::pair<std::size_t, std::size_t> ColumnTextLayout::reachOf(std::size_t block) const {
  // Offsets beyond either end of the text are fine here: blockOf gives the first or the last block
  // for them.
  return {blockOf(blocks_[block].start - refineReach), blockOf(blocks_[block].end + refineReach)};
}

bool ColumnTextLayout::measuredNear(qreal near) const {
  if (unmeasured_ == 0) return true;
  const auto [first, last] = reachOf(blockAtHeight(near));
  for (std::size_t i = first; i <= last; ++i) {
    if (!blocks_[i].measured) return false;
  }
  return true;
}

// Measures blocks around a height until the deadline, and returns true while some there remain
// unmeasured. The block at the height and its reach are fixed at the start, since measuring shifts
// the heights.
bool ColumnTextLayout::refine(const QDeadlineTimer& deadline, qreal near) {
  const std::size_t at = blockAtHeight(near);
  const auto [first, last] = reachOf(at);
  QTextLayout scratch;
  // Measures the block unless it is; false when the deadline came first.
  const auto measure = [&](std::size_t i) {
    if (blocks_[i].measured) return true;
    if (deadline.hasExpired()) return false;
    // Only the row count is kept; one scratch layout serves all the blocks, so refining adds
    // nothing to the kept layouts.
    setRows(i, layOutInto(scratch, blocks_[i]));
    return true;
  };
  // Outwards from the block at the height, one below and one above in turn.
  for (std::size_t step = 0; at + step <= last || at >= first + step; ++step) {
    if (at + step <= last && !measure(at + step)) return true;
    if (step > 0 && at >= first + step && !measure(at - step)) return true;
  }
  return false;
}

// Drops the layout but leaves the row count, so nothing below the block moves.
void ColumnTextLayout::forget(std::size_t block) {
  if (!layouts_[block]) return;
  layouts_[block].reset();
  std::erase(kept_, block);
  ++generation_;
}

void ColumnTextLayout::keepOnly(qreal top, qreal bottom) {
  if (kept_.size() <= keptLayouts) return;
  const std::size_t first = blockAtHeight(top);
  const std::size_t last = blockAtHeight(bottom);
  // The layout is dropped along with its entry, because kept_ must list exactly the blocks that
  // have one; setWidth relies on it to find them.
  std::erase_if(kept_, [&](std::size_t block) {
    if (block >= first && block <= last) return false;
    layouts_[block].reset();
    return true;
  });
  ++generation_;
}

void ColumnTextLayout::restyle(qsizetype start, qsizetype end, Widths widths) {
  // The end is exclusive, and an empty range still restyles the block at its start.
  const std::size_t last = blockOf(std::max(start, end - 1));
  for (std::size_t i = blockOf(start); i <= last; ++i) {
    forget(i);
    if (widths == Widths::stay) continue;
    if (blocks_[i].measured) {
      // The old row count stays as the estimate until the block is laid out or refined again.
      blocks_[i].measured = false;
      ++unmeasured_;
    }
  }
}

void ColumnTextLayout::setWidth(qreal width) {
  if (width == width_) return;
  // A measured block is scaled rather than guessed anew: 40 rows at a width of 600 become about 80
  // at 300. A width of zero or less leaves its count as it was.
  const qreal scale = width > 0 ? width_ / width : 1;
  width_ = width;
  for (Block& block : blocks_) {
    block.rows =
        block.measured ? std::max<qint64>(1, std::llround(block.rows * scale)) : estimatedRows(block);
    block.measured = false;
  }
  for (const std::size_t block : kept_) layouts_[block].reset();
  kept_.clear();
  // The window points at the layouts just dropped, so it must go with them.
  window_.clear();
  unmeasured_ = blocks_.size();
  validUpTo_ = 0;
  ++generation_;
}

LaidOutText ColumnTextLayout::laidOutBetween(qreal top, qreal bottom) {
  // Done first, so that the row counts have settled and the loop below only places layouts that
  // already exist.
  layOut(top, bottom);
  window_.clear();
  const std::size_t last = blockAtHeight(bottom);
  for (std::size_t i = blockAtHeight(top); i <= last; ++i) {
    // Points at a layout this object owns, so the result must not be read after forget, keepOnly
    // or setWidth has dropped that layout.
    window_.push_back({blocks_[i].start, &layOutBlock(i)});
  }
  return LaidOutText(window_, height());
}

std::vector<qreal> ColumnTextLayout::lineTops() const {
  std::vector<qreal> tops;
  tops.reserve(lineStarts_.size());
  for (const std::size_t i : lineStarts_) {
    const QTextLayout* layout = layouts_[i].get();
    // A line not laid out is assumed to stand in its slot as the sample line does.
    tops.push_back(topOf(i) + (layout && layout->lineCount() > 0 ? layout->lineAt(0).y() : firstLineDrop_));
  }
  return tops;
}

qreal ColumnTextLayout::rowMiddleOf(qsizetype offset) const {
  if (offset < 0 || offset >= text_.size()) return std::numeric_limits<qreal>::quiet_NaN();
  const std::size_t block = blockOf(offset);
  const Block& at = blocks_[block];
  if (const QTextLayout* layout = layouts_[block].get()) {
    const std::optional<QRectF> box = boxInParagraph(*layout, offset - at.start);
    // The layout's stored position may be out of date, so it is taken off and the block's present
    // top used instead.
    if (box) return topOf(block) + box->center().y() - layout->position().y();
  }
  const qsizetype length = std::max<qsizetype>(1, at.end - at.start);
  // Without a layout the row is found by proportion: unit 120 of 200 in 4 rows gives row 2, whose
  // middle is 2.5 rows below the block's top. The upper bound keeps the line feed's place on the
  // last row.
  const qint64 row = std::min<qint64>(at.rows - 1, (offset - at.start) * at.rows / length);
  return (rowsBefore(block) + row + 0.5) * style_.lineHeight;
}

}  // namespace quillet::app
