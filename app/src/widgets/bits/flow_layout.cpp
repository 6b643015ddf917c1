/*
 * Sets items side by side and starts a new line when the next one would not fit. arrange() holds
 * all the rules: heightForWidth() runs it without moving anything, setGeometry() runs it again to
 * place the items, so the height asked for matches the one used. Items still held when the layout
 * goes are deleted with it.
 */
#include "widgets/bits/flow_layout.h"

#include "widgets/bits/height_at_width.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace quillet::app {

FlowLayout::FlowLayout(QWidget* parent, int gap, int lineGap) : QLayout(parent), gap_(gap), lineGap_(lineGap) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  qDeleteAll(items_);
}

void FlowLayout::setGather(Gather gather) {
  gather_ = gather;
  invalidate();
}

// Each item that comes or goes asks for the layout again: a box that holds
// the row learns its new height at once, not at its next change of size.
void FlowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const { return items_.value(index); }

// The caller owns what it gets; null past the end is what loops that empty a layout stop at.
QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* taken = items_.takeAt(index);
  invalidate();
  return taken;
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// Room for the widest and the tallest item; the height of further lines comes from
// heightForWidth().
QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  }
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
  // Everything on one line.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    if (width > 0) width += gap_;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
  const QMargins margins = contentsMargins();
  const QRect area = rect.marginsRemoved(margins);
  const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;

  struct Placed {
    QLayoutItem* item;
    int width;
    int height;
  };
  std::vector<Placed> line;
  int top = area.top();
  int used = 0;  // width taken by the current line

  // Items wait until their line is complete, because centring needs its tallest item and gathering
  // at the end needs its free width.
  const auto closeLine = [&] {
    if (line.empty()) return;
    int lineHeight = 0;
    for (const Placed& p : line) lineHeight = std::max(lineHeight, p.height);
    if (place) {
      int x = area.left() + (gather_ == Gather::end ? std::max(0, area.width() - used) : 0);
      for (const Placed& p : line) {
        const QRect box(x, top + (lineHeight - p.height) / 2, p.width, p.height);
        // Positions are reckoned left to right and mirrored within area only here.
        p.item->setGeometry(QStyle::visualRect(direction, area, box));
        x += p.width + gap_;
      }
    }
    top += lineHeight + lineGap_;
    line.clear();
    used = 0;
  };

  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // In an area of 200, an item hinting 260 is squeezed to 200, but to no less than 220 if that
    // is its minimum.
    const int width = std::min(item->sizeHint().width(), std::max(area.width(), item->minimumSize().width()));
    // Widths of 80, 70 and 60 with a gap of 8 in 200: two use 158, the third would make 226 and
    // moves down.
    if (!line.empty() && used + gap_ + width > area.width()) closeLine();
    used += (line.empty() ? 0 : gap_) + width;
    line.push_back({item, width, heightAtWidth(*item, width)});
  }
  closeLine();
  // Takes off the gap after the last line: lines of 20 and 30 with a gap of 8 move top by 66, for
  // a height of 58.
  const int height = top == area.top() ? 0 : top - lineGap_ - area.top();
  return height + margins.top() + margins.bottom();
}

}  // namespace quillet::app
