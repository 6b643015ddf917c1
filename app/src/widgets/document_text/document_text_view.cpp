/*
 * Shows a read-only text laid out block by block, holding it still on the screen while blocks
 * learn their heights. settle lays out the surroundings of the view, and idle slices measure
 * further. Two kinds of offset are in use: anchor_ and cursor_ count in the text itself, while the
 * layout counts in what is shown, where a chip may stand for a token; shown_ and textOffsetOf
 * translate between them. Keys and the mouse are turned into text offsets and go through
 * setSelection, and paintEvent draws the state that results.
 */
#include "widgets/document_text/document_text_view.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/copy_menu.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/document_text/document_text_accessible.h"
#include "widgets/document_text/page_edge_painter.h"
#include "widgets/document_text/paint_selection_once.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace quillet::app {

namespace {

// Between the text and the view's edges, unless the view is given a side
// inset of its own.
constexpr qreal padding = 4;
// An idle slice of height measuring, leaving room for the block that runs
// past it and for placing the view again, within 8 ms.
constexpr int refineSliceMs = 5;
// Heights are measured once what they depend on has stood still this long:
// a text changed again and again (a run of answers, read now and then) is
// not measured in between, where every slice would hold up what comes next
// and be thrown away with the next change.
constexpr qint64 stillBeforeRefiningMs = 500;

// A look at one laid-out block on its own.
LaidOutText alone(const LaidParagraph& paragraph, qreal height) {
  return LaidOutText({&paragraph, 1}, height);
}

}  // namespace

// Steps are named by the order of the text, not by the side a key points to; keyPressEvent swaps
// forward and back for a right-to-left text.
enum class DocumentTextView::Move {
  nextCharacter,
  previousCharacter,
  nextWord,
  previousWord,
  nextLine,
  previousLine,
  nextPage,
  previousPage,
  startOfLine,
  endOfLine,
  startOfText,
  endOfText,
};

DocumentTextView::DocumentTextView(AppLocalizations sentences, QWidget* parent)
    : QAbstractScrollArea(parent), sentences_(std::move(sentences)), sideInset_(padding) {
  installDocumentTextAccessible();
  // The text reads in its own direction, not the window's.
  setProperty(kReadsAsWritten, true);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // The text and what rides beside it (the gutter) lie on white.
  QPalette white = palette();
  white.setColor(QPalette::Window, QColor::fromRgba(Qc::white));
  white.setColor(QPalette::Base, QColor::fromRgba(Qc::white));
  setPalette(white);
  setAutoFillBackground(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(qRound(documentTextStyle().lineHeight));
  // Single shot, because each slice ends in keepRefining, which decides whether another is due and
  // how long to wait for it.
  refining_.setSingleShot(true);
  refining_.setInterval(0);
  connect(&refining_, &QTimer::timeout, this, &DocumentTextView::refineSlice);
  // After the view's own handling of the move, so the text stands where it
  // moved to.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!standingStill_) emit textMoved();
  });
  // Comes last, since the layout needs the side inset and the viewport's width.
  rebuildLayout();
}

DocumentTextView::~DocumentTextView() = default;

void DocumentTextView::setShownText(ShownText shown) {
  if (shown.text() == shown_.text() && shown.shown() == shown_.shown()) return;
  const bool sameText = shown.text() == shown_.text();
  const QString before = shown_.text();
  // The same text shown otherwise (chips on or off) keeps its place: the
  // line at the top of the view stays there.
  Standing stood = standing();
  // The place is taken from the old layout and kept as an offset of the text, because offsets of
  // what is shown differ between chips on and chips off.
  const qsizetype topOffset = shown_.toText(layout_->blockRange(stood.block).start);
  shown_ = std::move(shown);
  // The edges stay where they are in the text; where they are shown moves.
  setPageEdges(std::move(edges_));
  if (!sameText) {
    // Offsets into another text mean nothing here, so caret and selection go back to the start,
    // and so does the column that up and down aim for.
    anchor_ = cursor_ = 0;
    goalX_.reset();
  }
  rebuildLayout();
  if (sameText) {
    // The new layout may number its blocks otherwise, so the block is looked up again; its
    // distance from the top of the view is kept.
    stood.block = layout_->blockOf(shown_.toShown(topOffset));
    standAgain(stood);
  } else {
    const QScopedValueRollback guard(settling_, true);
    updateScrollRange();
    verticalScrollBar()->setValue(0);
  }
  viewport()->update();
  keepRefining();
  if (!sameText && QAccessible::isActive()) {
    QAccessibleTextUpdateEvent changed(this, 0, before, shown_.text());
    QAccessible::updateAccessibility(&changed);
  }
  // reported_ still holds the range told last, so a selection of 5 to 9 that fell to 0 to 0 is
  // announced here, and an unchanged one is not.
  setSelection(anchor_, cursor_);
}

// Takes its edges by value, so setShownText can hand edges_ itself back in to have the shown
// places worked out again. edges_ keeps the order it was given in, while shownEdges_ is sorted for
// the binary search in paintEvent; edges that share a shown place keep their order.
void DocumentTextView::setPageEdges(std::vector<PageStart> edges) {
  edges_ = std::move(edges);
  shownEdges_.clear();
  shownEdges_.reserve(edges_.size());
  for (const PageStart& edge : edges_) shownEdges_.push_back({shown_.toShown(edge.offset), edge.page});
  std::ranges::stable_sort(shownEdges_, {}, &PageStart::offset);
  edgeHeights_.reset();
  viewport()->update();
}

void DocumentTextView::setTextDirection(Qt::LayoutDirection direction) {
  // Its own from now on: a left-to-right text keeps its gutter at the left
  // in a right-to-left window too.
  setLayoutDirection(direction);
  if (direction == direction_) return;
  direction_ = direction;
  const Standing stood = standing();
  rebuildLayout();
  standAgain(stood);
  // The new layout holds no laid-out block to choose by, so the block that stood before is named.
  settle(stood.block);
  viewport()->update();
  keepRefining();
}

// Starts over with a layout in which blocks are laid out when needed. The formats callback
// captures this, which holds because the view owns the layout. Callers that want the text to keep
// its place must take standing() before and call standAgain after. With settled_ false, the next
// paint or offsetAt lays out what is in view, and restarting the clock puts off the idle
// measuring.
void DocumentTextView::rebuildLayout() {
  layout_ = std::make_unique<ColumnTextLayout>(
      ColumnTextLayout::Lazily{}, shown_.shown(), documentTextStyle(), textWidth(), direction_,
      [this](qsizetype start, qsizetype end) { return formatsOf(start, end); });
  edgeHeights_.reset();
  settled_ = false;
  heightsChanged_.start();
}

// Adds no formats to the text; the layout asks through here for each stretch it needs.
QList<QTextLayout::FormatRange> DocumentTextView::formatsOf(qsizetype, qsizetype) const { return {}; }

void DocumentTextView::restyle(qsizetype start, qsizetype end, ColumnTextLayout::Widths widths) {
  restyle(std::vector<Restyled>{{start, end, widths}});
}

void DocumentTextView::restyle(const std::vector<Restyled>& stretches) {
  if (stretches.empty()) return;
  bool mayChange = false;
  for (const Restyled& r : stretches) {
    layout_->restyle(r.start, r.end, r.widths);
    mayChange = mayChange || r.widths == ColumnTextLayout::Widths::mayChange;
  }
  // A restyle that leaves the widths alone does not hold up the measuring, so a change of colour
  // alone need not restart the wait. The layout is still marked unsettled either way.
  if (mayChange) heightsChanged_.start();
  settled_ = false;
  viewport()->update();
  keepRefining();
}

void DocumentTextView::paintBelowSelection(QPainter&, const LaidOutText&, const QRectF&) {}
void DocumentTextView::paintOverText(QPainter&, const LaidOutText&, const QRectF&) {}

// --- Geometry and scrolling ---------------------------------------------

qreal DocumentTextView::textWidth() const { return std::max<qreal>(1, viewport()->width() - 2 * sideInset_); }

// Added to a point of the layout this gives a point of the viewport; subtracted, the way back.
// With a top inset of 20 and the bar at 0, viewTop is -20 and the text begins 20 pixels down.
QPointF DocumentTextView::textOrigin() const { return {sideInset_, -viewTop()}; }

void DocumentTextView::setSideInset(qreal inset) {
  if (inset == sideInset_) return;
  sideInset_ = inset;
  layOutAtTheWidth();
  viewport()->update();
}

// The scroll bar holds whole pixels while block heights are fractional; the
// fraction stays ours as long as the bar still shows our top, or rounding at
// every idle slice would let the text creep.
qreal DocumentTextView::viewTop() const { return topShownBy(verticalScrollBar()->value()); }

qreal DocumentTextView::topShownBy(int value) const {
  // With no inset and top_ at 100.4 the bar stands at 100, and 100.4 is returned. If the bar is
  // then moved to 130, top_ no longer rounds to it and the bar's own 130 counts.
  return qRound(top_ + topInset_) == value ? top_ : value - topInset_;
}

qreal DocumentTextView::largestScrollTop() const { return verticalScrollBar()->maximum() - topInset_; }

void DocumentTextView::scrollTopTo(qreal top) {
  // A top runs from -topInset_, where the room above the text is in full view, to the end of the
  // range; the bar counts the same way from 0.
  verticalScrollBar()->setValue(qRound(std::clamp<qreal>(top, -topInset_, largestScrollTop()) + topInset_));
}

void DocumentTextView::setTopInset(int inset) {
  if (inset == topInset_) return;
  // Read before the inset changes, as viewTop depends on it. The text then stays put on the
  // screen: with its top at 100, an inset going from 0 to 30 moves the bar from 100 to 130.
  const qreal top = viewTop();
  topInset_ = inset;
  const QScopedValueRollback guard(settling_, true);
  updateScrollRange();
  setScrollTop(top);
  viewMoved();
  viewport()->update();
}

void DocumentTextView::updateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  const int height = viewport()->height();
  // Rounded up so the last fraction of a row can be reached. A text 995.2 high with 4 of padding
  // and no inset makes 1000; in a viewport of 400 the bar runs from 0 to 600. A text that fits
  // gives a range of 0.
  const int content = static_cast<int>(std::ceil(topInset_ + layout_->height() + padding));
  bar->setPageStep(std::max(1, height));
  bar->setRange(0, std::max(0, content - height));
}

void DocumentTextView::setScrollTop(qreal top) {
  // Set before the bar, so whatever runs on the bar's change already reads the exact top. If the
  // range cuts the value short, top_ no longer matches it and viewTop goes by the bar.
  top_ = top;
  verticalScrollBar()->setValue(qRound(top + topInset_));
}

DocumentTextView::Standing DocumentTextView::standing() const {
  const qreal top = viewTop();
  const std::size_t block = blockThatStays(top, top + viewport()->height());
  // The distance is negative when the block begins above the view. Block top 180 and view top 200
  // give -20; if the block's top is later found to be 260, standAgain puts the view at 280, with
  // the same line at its top.
  return {block, layout_->topOf(block) - top};
}

void DocumentTextView::standAgain(const Standing& standing) {
  const QScopedValueRollback guard(settling_, true);
  const qreal top = layout_->topOf(standing.block) - standing.below;
  {
    const QScopedValueRollback still(standingStill_, true);
    // The range has to grow first, or the bar would cut the new top off at the old end.
    updateScrollRange();
    setScrollTop(top);
  }
  // Near the end the range may not reach so far: then the text did move.
  if (std::abs(viewTop() - top) >= 0.5) emit textMoved();
}

std::size_t DocumentTextView::blockThatStays(qreal top, qreal bottom) const {
  // The top is below zero while the room above the text is in view, and no block lies there.
  const std::size_t first = layout_->blockAtHeight(std::max<qreal>(top, 0));
  const std::size_t last = layout_->blockAtHeight(bottom);
  // A block already laid out has its real height and is what the user sees, so it makes the best
  // fixed point. Without one the first block in view serves.
  for (std::size_t i = first; i <= last; ++i) {
    if (layout_->holdsLayout(i)) return i;
  }
  return first;
}

// Lays out what is in view and a margin, keeping one block where it stands
// on the screen: the first one already laid out (what the user was looking
// at), so blocks above it that learn their real height do not shift the text.
void DocumentTextView::settle(std::optional<std::size_t> stay) {
  const QScopedValueRollback guard(settling_, true);
  const qreal height = viewport()->height();
  // Laying out changes heights, which can move the top and bring other blocks into view, so it is
  // repeated until the top moves by less than a pixel, four times at most. After the first round
  // `stay` holds the same block for the rest.
  for (int round = 0; round < 4; ++round) {
    const qreal top = viewTop();
    Standing stood = standing();
    if (stay) stood = {*stay, layout_->topOf(*stay) - top};
    // Half a view more on either side: at a height of 800 and a top of 1000 this covers 600 to
    // 2200. keepOnly below spares a wider stretch, so small scrolls back and forth do not throw
    // away layouts just made.
    layout_->layOut(top - height / 2, top + height * 1.5);
    standAgain(stood);
    stay = stood.block;
    if (std::abs(viewTop() - top) < 1) break;
  }
  layout_->keepOnly(viewTop() - 2 * height, viewTop() + 3 * height);
  settled_ = true;
  viewMoved();
}

void DocumentTextView::scrollContentsBy(int, int dy) {
  // The view moved the bar itself and is placing the text already; settling again from here would
  // work on a half-finished state.
  if (settling_) return;
  // dy is the old bar value less the new, so adding it gives the value before the move. From a top
  // of 100.4 and a bar going from 100 to 110, dy is -10 and the top becomes 110.4: the fraction
  // survives scrolling.
  top_ = topShownBy(verticalScrollBar()->value() + dy) - dy;
  settle();
  viewport()->update();
  keepRefining();
}

void DocumentTextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layOutAtTheWidth();
}

// The text laid out anew at the width it has now, standing where it stood.
void DocumentTextView::layOutAtTheWidth() {
  // Has to be taken before the width changes, while the tops are still those on the screen.
  const Standing stood = standing();
  layout_->setWidth(textWidth());
  if (!layout_->measured()) heightsChanged_.start();
  standAgain(stood);
  settle(stood.block);
  keepRefining();
}

void DocumentTextView::keepRefining() {
  // A hidden view is not measured; the Show event calls this again.
  if (!isVisible() || layout_->measuredNear(viewTop())) return;
  const qint64 still = heightsChanged_.isValid() ? heightsChanged_.elapsed() : stillBeforeRefiningMs;
  // Waits out what is left of the quiet time: 200 ms after a change the timer is set to 300, and
  // once 500 have passed to 0, so slices then follow one another as the event loop comes free.
  refining_.start(static_cast<int>(std::max<qint64>(0, stillBeforeRefiningMs - still)));
}

// One idle slice of measuring; the block in view stays where it is while the
// ones above it learn their heights, so only the scroll bar moves.
void DocumentTextView::refineSlice() {
  if (layout_->measuredNear(viewTop())) return;
  const Standing stood = standing();
  layout_->refine(QDeadlineTimer(refineSliceMs), viewTop());
  standAgain(stood);
  viewMoved();
  keepRefining();
}

bool DocumentTextView::heightsMeasured() const { return layout_->measuredNear(viewTop()); }

std::shared_ptr<const std::vector<qreal>> DocumentTextView::pageEdgeHeights() {
  // The heights hold for one generation of the layout and are made anew when it changes. A new
  // list is made rather than the old one altered, so a caller may keep the one it was given. The
  // order is that of edges_, one height for each edge.
  if (edgeHeights_ && edgeHeightsGeneration_ == layout_->generation()) return edgeHeights_;
  std::vector<qreal> heights;
  heights.reserve(edges_.size());
  for (const PageStart& edge : edges_) heights.push_back(layout_->rowMiddleOf(shown_.toShown(edge.offset)));
  edgeHeights_ = std::make_shared<const std::vector<qreal>>(std::move(heights));
  edgeHeightsGeneration_ = layout_->generation();
  return edgeHeights_;
}

// --- Offsets and boxes ---------------------------------------------------

qsizetype DocumentTextView::shownCursor() const { return shown_.toShown(cursor_); }

// An offset of what is shown in the text; inside a chip it goes to the end
// it moves towards, or, without a way, to the nearer one.
qsizetype DocumentTextView::textOffsetOf(qsizetype shownOffset, qsizetype towards) const {
  const qsizetype start = shown_.toText(shownOffset, ChipEnd::start);
  const qsizetype end = shown_.toText(shownOffset, ChipEnd::end);
  // Outside a chip both ends agree. For a token at 10 to 30 shown as a chip at 10 to 16, shown
  // offset 12 becomes 10 going back and 30 going forward; with no way given it is 2 from the start
  // and 4 from the end, so 10. A tie goes to the start.
  if (start == end || towards < 0) return start;
  if (towards > 0) return end;
  const qsizetype chipStart = shown_.toShown(start);
  const qsizetype chipEnd = shown_.toShown(end, ChipEnd::end);
  return shownOffset - chipStart <= chipEnd - shownOffset ? start : end;
}

std::optional<qsizetype> DocumentTextView::offsetAt(QPointF point, QTextLine::CursorPosition how) {
  // The search below looks at laid-out blocks, so the ones in view must be there first.
  if (!settled_) settle();
  const QPointF inText = point - textOrigin();
  // A point above or below the text is looked up in the first or last row.
  const qreal y = std::clamp<qreal>(inText.y(), 0, std::max<qreal>(0, layout_->height() - 1));
  const std::optional<qsizetype> shownOffset =
      layout_->laidOutBetween(y, y).offsetAt(QPointF(inText.x(), inText.y()), how);
  if (!shownOffset) return std::nullopt;
  // When the character under the point is asked for, a chip answers with the start of its token;
  // otherwise with its nearer end.
  return textOffsetOf(*shownOffset, how == QTextLine::CursorOnCharacter ? -1 : 0);
}

// Takes the ends in either order and widens them to whole chips. Every block of the stretch is
// laid out, in view or not, and the boxes come back in the viewport's coordinates, so those out of
// view lie outside it. Clearing settled_ lets the next paint settle and drop the layouts no longer
// needed.
std::vector<QRectF> DocumentTextView::boxesOf(qsizetype start, qsizetype end) {
  const qsizetype from = shown_.toShown(std::min(start, end), ChipEnd::start);
  const qsizetype to = shown_.toShown(std::max(start, end), ChipEnd::end);
  const Standing stood = standing();
  const std::size_t first = layout_->blockOf(from);
  // The end is exclusive: a stretch that stops where a block begins does not take that block in,
  // and an empty one stays in its first block.
  const std::size_t last = layout_->blockOf(std::max(from, to - 1));
  for (std::size_t i = first; i <= last; ++i) layout_->layOutBlock(i);
  standAgain(stood);
  const LaidOutText laid = layout_->laidOutBetween(layout_->topOf(first), layout_->topOf(last));
  std::vector<QRectF> boxes = laid.boxesOf(from, to, -1, layout_->height() + 1);
  for (QRectF& box : boxes) box.translate(textOrigin());
  settled_ = false;
  return boxes;
}

QRectF DocumentTextView::caretRect(qsizetype offset) {
  const qsizetype at = shown_.toShown(offset);
  const std::size_t block = layout_->blockOf(at);
  // Giving the caret's block its real height may shift the text, so the view is put back before
  // textOrigin is read for the answer. An offset without a caret gives an empty rectangle.
  const Standing stood = standing();
  layout_->layOutBlock(block);
  standAgain(stood);
  // Asked again, the layout stands at the block's top as it is now.
  const LaidParagraph paragraph{layout_->blockRange(block).start, &layout_->layOutBlock(block)};
  const std::optional<QRectF> caret = alone(paragraph, layout_->height()).caretAt(at);
  settled_ = false;
  return caret ? caret->translated(textOrigin()) : QRectF();
}

void DocumentTextView::showOffset(qsizetype offset) {
  const QRectF caret = caretRect(offset).translated(-textOrigin());
  const std::size_t block = layout_->blockOf(shown_.toShown(offset));
  const qreal height = viewport()->height();
  // Half of what the row is higher than the caret: a row of 20 with a caret of 16 leaves 2 above
  // and below, so the whole row comes into view. A caret already within the view moves nothing.
  const qreal slack = (documentTextStyle().lineHeight - caret.height()) / 2;
  {
    const QScopedValueRollback guard(settling_, true);
    updateScrollRange();
    if (caret.top() - slack < viewTop()) {
      setScrollTop(caret.top() - slack);
    } else if (caret.bottom() + slack > viewTop() + height) {
      // The padding below the last row comes along, so the end is the end.
      // Rounded up, as the scroll range is.
      verticalScrollBar()->setValue(
          static_cast<int>(std::ceil(caret.bottom() + slack + padding - height + topInset_)));
    }
  }
  // Settles around the block just brought into view, so that one stays put while its neighbours
  // are laid out.
  settle(block);
  viewport()->update();
}

// --- Selection -------------------------------------------------------------

TextRange DocumentTextView::selection() const {
  return {std::min(anchor_, cursor_), std::max(anchor_, cursor_)};
}

void DocumentTextView::setSelection(qsizetype anchor, qsizetype cursor) {
  anchor_ = std::clamp<qsizetype>(anchor, 0, text().size());
  cursor_ = std::clamp<qsizetype>(cursor, 0, text().size());
  viewport()->update();
  // The screen reader is told even when the range is the same, as the caret may have gone to its
  // other end; selectionChanged is for a change of range.
  tellTheScreenReader();
  const TextRange now = selection();
  if (now == reported_) return;
  reported_ = now;
  emit selectionChanged(now.start, now.end);
}

void DocumentTextView::selectAll() { setSelection(0, text().size()); }

void DocumentTextView::copy() const {
  const TextRange selected = selection();
  if (selected.empty()) return;
  // Taken from the text, not from what is shown, so a chip is copied as the token it stands for.
  QGuiApplication::clipboard()->setText(text().sliced(selected.start, selected.end - selected.start));
}

void DocumentTextView::tellTheScreenReader() {
  if (!QAccessible::isActive()) return;
  const TextRange selected = selection();
  if (selected.empty()) {
    QAccessibleTextCursorEvent moved(this, static_cast<int>(cursor_));
    QAccessible::updateAccessibility(&moved);
    return;
  }
  QAccessibleTextSelectionEvent chosen(this, static_cast<int>(selected.start),
                                       static_cast<int>(selected.end));
  // The caret may be at either end of the selection, so it is named apart from the range.
  chosen.setCursorPosition(static_cast<int>(cursor_));
  QAccessible::updateAccessibility(&chosen);
}

// --- Keyboard --------------------------------------------------------------

qsizetype DocumentTextView::moved(Move move, qsizetype from) {
  const auto block = [&](std::size_t i) {
    return std::pair{layout_->blockRange(i), &layout_->layOutBlock(i)};
  };
  switch (move) {
    case Move::nextCharacter:
    case Move::nextWord: {
      const auto mode = move == Move::nextWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
      const std::size_t i = layout_->blockOf(from);
      const auto [range, layout] = block(i);
      if (from < range.end) return range.start + layout->nextCursorPosition(int(from - range.start), mode);
      if (i + 1 >= layout_->blockCount()) return from;
      const auto [next, nextLayout] = block(i + 1);
      // Blocks may stand apart by a line feed or follow directly. In "ab\ncd" the first ends at 2
      // and the second starts at 3, so the step from 2 ends at 3. Where the next block starts at
      // `from` itself, that place is passed already and the step is made inside it.
      if (next.start > from) return next.start;  // over the line feed
      return next.start + nextLayout->nextCursorPosition(0, mode);
    }
    case Move::previousCharacter:
    case Move::previousWord: {
      const auto mode = move == Move::previousWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
      const std::size_t i = layout_->blockOf(from);
      const auto [range, layout] = block(i);
      if (from > range.start)
        return range.start + layout->previousCursorPosition(int(from - range.start), mode);
      if (i == 0) return from;
      const auto [before, beforeLayout] = block(i - 1);
      if (before.end < from) return before.end;  // back over the line feed
      return before.start + beforeLayout->previousCursorPosition(int(before.end - before.start), mode);
    }
    case Move::nextLine:
    case Move::previousLine:
    case Move::nextPage:
    case Move::previousPage: {
      const QRectF caret = caretRect(textOffsetOf(from, 0)).translated(-textOrigin());
      // Up and down keep to the column they set out from, so passing a short row does not draw the
      // caret to the left for good.
      const qreal x = goalX_.value_or(caret.x());
      // A page is one row less than the view: a height of 400 and rows of 20 give a step of 380,
      // so one row stays in sight.
      const qreal step = (move == Move::nextLine || move == Move::previousLine)
                             ? documentTextStyle().lineHeight
                             : std::max<qreal>(viewport()->height() - documentTextStyle().lineHeight, 1);
      const bool down = move == Move::nextLine || move == Move::nextPage;
      const qreal y = caret.center().y() + (down ? step : -step);
      if (y < 0) return 0;
      if (y >= layout_->height()) return shown_.shown().size();
      // The row aimed at may be out of view and not laid out yet, and without a layout it could
      // not be searched.
      layout_->layOut(y, y);
      return layout_->laidOutBetween(y, y).offsetAt(QPointF(x, y)).value_or(from);
    }
    case Move::startOfLine:
    case Move::endOfLine: {
      const auto [range, layout] = block(layout_->blockOf(from));
      const int within = int(from - range.start);
      // Past the last character no line claims the position, so the last line is taken.
      const QTextLine line = within < layout->text().size() ? layout->lineForTextPosition(within)
                                                            : layout->lineAt(layout->lineCount() - 1);
      if (move == Move::startOfLine) return range.start + line.textStart();
      int end = line.textStart() + line.textLength();
      // A row that wrapped ends before the space it wrapped after.
      if (line.lineNumber() + 1 < layout->lineCount() && end > line.textStart() &&
          layout->text().at(end - 1).isSpace()) {
        // For "hello world" wrapped after the space, the first row holds 6 characters; the caret
        // goes to 5, as 6 is where the next row begins.
        --end;
      }
      return range.start + end;
    }
    case Move::startOfText:
      return 0;
    case Move::endOfText:
      return shown_.shown().size();
  }
  return from;
}

void DocumentTextView::keyPressEvent(QKeyEvent* event) {
  // The keys a selectable text answers to, as the platform names them.
  struct KeyMove {
    QKeySequence::StandardKey key;
    Move move;
    bool select;
  };
  static constexpr KeyMove keyMoves[] = {
      {QKeySequence::MoveToNextChar, Move::nextCharacter, false},
      {QKeySequence::SelectNextChar, Move::nextCharacter, true},
      {QKeySequence::MoveToPreviousChar, Move::previousCharacter, false},
      {QKeySequence::SelectPreviousChar, Move::previousCharacter, true},
      {QKeySequence::MoveToNextWord, Move::nextWord, false},
      {QKeySequence::SelectNextWord, Move::nextWord, true},
      {QKeySequence::MoveToPreviousWord, Move::previousWord, false},
      {QKeySequence::SelectPreviousWord, Move::previousWord, true},
      {QKeySequence::MoveToNextLine, Move::nextLine, false},
      {QKeySequence::SelectNextLine, Move::nextLine, true},
      {QKeySequence::MoveToPreviousLine, Move::previousLine, false},
      {QKeySequence::SelectPreviousLine, Move::previousLine, true},
      {QKeySequence::MoveToNextPage, Move::nextPage, false},
      {QKeySequence::SelectNextPage, Move::nextPage, true},
      {QKeySequence::MoveToPreviousPage, Move::previousPage, false},
      {QKeySequence::SelectPreviousPage, Move::previousPage, true},
      {QKeySequence::MoveToStartOfLine, Move::startOfLine, false},
      {QKeySequence::SelectStartOfLine, Move::startOfLine, true},
      {QKeySequence::MoveToEndOfLine, Move::endOfLine, false},
      {QKeySequence::SelectEndOfLine, Move::endOfLine, true},
      {QKeySequence::MoveToStartOfDocument, Move::startOfText, false},
      {QKeySequence::SelectStartOfDocument, Move::startOfText, true},
      {QKeySequence::MoveToEndOfDocument, Move::endOfText, false},
      {QKeySequence::SelectEndOfDocument, Move::endOfText, true},
  };
  if (event == QKeySequence::Copy) return copy();
  if (event == QKeySequence::SelectAll) return selectAll();
  for (const KeyMove& key : keyMoves) {
    if (!event->matches(key.key)) continue;
    Move move = key.move;
    // Right and left go along the line as it reads.
    if (direction_ == Qt::RightToLeft) {
      if (move == Move::nextCharacter)
        move = Move::previousCharacter;
      else if (move == Move::previousCharacter)
        move = Move::nextCharacter;
      else if (move == Move::nextWord)
        move = Move::previousWord;
      else if (move == Move::previousWord)
        move = Move::nextWord;
    }
    const bool vertical = move == Move::nextLine || move == Move::previousLine || move == Move::nextPage ||
                          move == Move::previousPage;
    const qsizetype from = shownCursor();
    const bool forward = move == Move::nextCharacter || move == Move::nextWord || move == Move::nextLine ||
                         move == Move::nextPage || move == Move::endOfLine || move == Move::endOfText;
    qsizetype to = 0;
    const TextRange selected = selection();
    if (!key.select && !selected.empty() &&
        (move == Move::nextCharacter || move == Move::previousCharacter)) {
      // Without extending, a step sideways from a selection goes to its edge: from 5 to 9, forward
      // leads to 9 and back to 5, wherever the caret was.
      to = move == Move::nextCharacter ? selected.end : selected.start;
    } else {
      qsizetype shownFrom = from;
      qsizetype shownTo = moved(move, shownFrom);
      // The way of the move picks the chip's end, so one step crosses a whole chip instead of
      // stopping inside it. The loop below ends once the shown offset stands still, as it does at
      // the ends of the text.
      to = textOffsetOf(shownTo, forward ? 1 : -1);
      // A token's isolate has ends that are places of what is shown but not
      // of the text: a step along the line goes on over them.
      const bool alongTheLine = move == Move::nextCharacter || move == Move::previousCharacter ||
                                move == Move::nextWord || move == Move::previousWord;
      while (alongTheLine && to == cursor_ && shownTo != shownFrom) {
        shownFrom = shownTo;
        shownTo = moved(move, shownFrom);
        to = textOffsetOf(shownTo, forward ? 1 : -1);
      }
    }
    if (vertical) {
      // Still measured from the old caret, because the selection changes below; later steps up or
      // down reuse this x, and any other move clears it.
      if (!goalX_) goalX_ = caretRect(cursor_).x() - textOrigin().x();
    } else {
      goalX_.reset();
    }
    // Extending keeps the anchor and moves the caret; a plain move brings both to the new place.
    setSelection(key.select ? anchor_ : to, to);
    showOffset(to);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// --- Mouse -----------------------------------------------------------------

void DocumentTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  const std::optional<qsizetype> at = offsetAt(event->position(), QTextLine::CursorBetweenCharacters);
  if (!at) return;
  dragging_ = true;
  goalX_.reset();
  // With Shift the selection reaches from its old anchor to the click; without it, the click sets
  // both ends.
  setSelection(event->modifiers() & Qt::ShiftModifier ? anchor_ : *at, *at);
}

void DocumentTextView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(event);
  QPointF point = event->position();
  const qreal height = viewport()->height();
  // Dragging past the top or the bottom scrolls the text under the pointer.
  if (point.y() < 0 || point.y() > height) {
    QScrollBar* bar = verticalScrollBar();
    // Each move event scrolls by as far as the pointer is outside, so 30 pixels below the edge
    // scroll 30. The point is then drawn back to the edge, and the selection follows the row that
    // came there.
    bar->setValue(bar->value() + qRound(point.y() < 0 ? point.y() : point.y() - height));
    point.setY(std::clamp<qreal>(point.y(), 0, height - 1));
  }
  const std::optional<qsizetype> at = offsetAt(point, QTextLine::CursorBetweenCharacters);
  if (at) setSelection(anchor_, *at);
}

void DocumentTextView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void DocumentTextView::contextMenuEvent(QContextMenuEvent* event) {
  // The actions read the selection when they are chosen, not when the menu opens.
  aCopyMenu(this, QStringLiteral("document-text-menu"), !selection().empty(), [this] { copy(); }, !text().isEmpty(),
            [this] { selectAll(); })
      ->popup(event->globalPos());
}

void DocumentTextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret is drawn with focus alone, so gaining or losing it needs a repaint.
  viewport()->update();
}

void DocumentTextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

bool DocumentTextView::event(QEvent* event) {
  // Measuring is put off while the view is hidden, so it has to be taken up again here.
  if (event->type() == QEvent::Show) keepRefining();
  return QAbstractScrollArea::event(event);
}

// --- Painting --------------------------------------------------------------

void DocumentTextView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), QColor::fromRgba(Qc::white));
  // Has to come before the origin is read, as settling can move the top.
  if (!settled_) settle();
  const QPointF origin = textOrigin();
  const QRectF area = QRectF(event->rect()).translated(-origin);
  const LaidOutText laid = layout_->laidOutBetween(area.top(), area.bottom());
  if (laid.paragraphs().empty()) return;
  painter.translate(origin);

  const qsizetype first = laid.paragraphs().front().start;
  const qsizetype last = laid.length();
  // Relies on shownEdges_ being sorted by setPageEdges; just the edges among the laid-out blocks
  // are painted.
  const auto from = std::ranges::lower_bound(shownEdges_, first, {}, &PageStart::offset);
  const auto to = std::ranges::lower_bound(shownEdges_, last, {}, &PageStart::offset);
  if (from != to) {
    const std::span<const PageStart> edges(from, to);
    std::vector<qreal> heights;
    heights.reserve(edges.size());
    for (const PageStart& edge : edges) {
      const std::optional<QRectF> box = laid.boxOf(edge.offset);
      // An edge without a box gets a NaN, so heights and edges still match one to one.
      heights.push_back(box ? box->center().y() : std::numeric_limits<qreal>::quiet_NaN());
    }
    PageEdgePainter(sentences_).paint(painter, edges, heights, textWidth(), area, direction_);
  }

  // The order is what layers the picture: page edges and this hook lie under the selection, the
  // text is drawn over it, and paintOverText and the caret come on top.
  paintBelowSelection(painter, laid, area);
  const TextRange selected = selection();
  if (!selected.empty()) {
    // The ends are widened to whole chips, so a selected token is covered from edge to edge.
    PaintSelectionOnce().paint(painter, laid, shown_.toShown(selected.start, ChipEnd::start),
                               shown_.toShown(selected.end, ChipEnd::end), QPointF(), area);
  }
  for (const LaidParagraph& paragraph : laid.paragraphsBetween(area.top(), area.bottom())) {
    paragraph.layout->draw(&painter, QPointF());
  }
  paintOverText(painter, laid, area);

  // A selection is shown without a caret, and so is a view without focus.
  if (hasFocus() && selected.empty()) {
    if (const std::optional<QRectF> caret = laid.caretAt(shownCursor())) {
      painter.fillRect(QRectF(caret->left() - 0.5, caret->top(), 1.5, caret->height()),
                       QColor::fromRgba(Qc::link));
    }
  }
}

}  // namespace quillet::app
