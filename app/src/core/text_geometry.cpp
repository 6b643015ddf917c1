/*
 * Plain functions over text and arrays of heights that keep no state between calls. Scrolling two
 * columns in step takes two stages: page edges are joined by page number into two parallel lists
 * of heights, and the scroll offset is then placed between two neighbours of the leading list and
 * carried over to the other. The merging of selection boxes stands apart from this.
 */
#include "core/text_geometry.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace quillet::app {

std::vector<qsizetype> lineStarts(QStringView text) {
  std::vector<qsizetype> starts{0};
  for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1)) starts.push_back(i + 1);
  return starts;
}

int lineOfOffset(QStringView text, qsizetype offset) {
  if (offset <= 0) return 0;
  return static_cast<int>(text.first(std::min(offset, text.size())).count(u'\n'));
}

std::vector<PageStart> edgesOfDocument(QStringView text) {
  std::vector<PageStart> edges;
  quint32 page = 2;
  for (qsizetype i = text.indexOf(u'\f'); i >= 0; i = text.indexOf(u'\f', i + 1))
    edges.push_back({i, page++});
  return edges;
}

PairedHeights alignedEdges(std::span<const PageStart> edgesA, std::span<const qreal> heightsA,
                           std::span<const PageStart> edgesB, std::span<const qreal> heightsB) {
  QHash<quint32, qreal> heightOfPageB;
  const std::size_t countB = std::min(edgesB.size(), heightsB.size());
  heightOfPageB.reserve(static_cast<qsizetype>(countB));
  for (std::size_t i = 0; i < countB; ++i) {
    // A NaN is skipped before the insert, so it never replaces a height already found for the same
    // page.
    if (!std::isnan(heightsB[i])) heightOfPageB.insert(edgesB[i].page, heightsB[i]);
  }
  PairedHeights paired;
  const std::size_t countA = std::min(edgesA.size(), heightsA.size());
  for (std::size_t i = 0; i < countA; ++i) {
    if (std::isnan(heightsA[i])) continue;
    const auto b = heightOfPageB.constFind(edgesA[i].page);
    if (b == heightOfPageB.cend()) continue;
    paired.from.push_back(heightsA[i]);
    paired.to.push_back(*b);
  }
  return paired;
}

namespace {

// Where the following column stands when the leading one is at `offset`,
// before clamping.
qreal unclampedInStep(std::span<const qreal> from, std::span<const qreal> to, qreal offset, qreal fromExtent,
                      qreal toExtent) {
  if (from.empty() || from.size() != to.size()) return fromExtent > 0 ? offset / fromExtent * toExtent : 0;
  // Past this test at least one height is at or below the offset, so the subtraction of 1 below
  // cannot wrap around.
  if (offset < from.front()) return from.front() > 0 ? offset / from.front() * to.front() : 0;
  // The heights of a column grow with the offsets of its edges, so the last
  // edge at or above the offset is found by halving.
  const std::size_t k =
      static_cast<std::size_t>(std::upper_bound(from.begin(), from.end(), offset) - from.begin()) - 1;
  const bool last = k + 1 == from.size();
  const qreal gap = (last ? fromExtent : from[k + 1]) - from[k];
  const qreal rise = (last ? toExtent : to[k + 1]) - to[k];
  // Two edges at one height, or an extent that ends at or before the last edge, leave nothing to
  // divide by.
  if (!(gap > 0)) return to[k];
  // With edges 100 to 200 and 300 to 500, offset 150 gives 200 + 50 * 300 / 200 = 275. Where the
  // following column has no rise, it moves one for one.
  return to[k] + (offset - from[k]) * (rise > 0 ? rise / gap : 1);
}

}  // namespace

qreal inStepOffset(std::span<const qreal> heightsFrom, std::span<const qreal> heightsTo, qreal offset,
                   qreal fromExtent, qreal toExtent) {
  // Written as a negation so that a NaN extent also gives 0; the clamp below needs an upper bound
  // that is not under 0.
  if (!(toExtent > 0) || std::isnan(offset)) return 0;
  return std::clamp(unclampedInStep(heightsFrom, heightsTo, offset, fromExtent, toExtent), qreal(0),
                    toExtent);
}

std::vector<QRectF> paintedOnce(std::span<const QRectF> boxes) {
  struct Row {
    qreal key;
    std::vector<QRectF> boxes;
  };
  std::vector<Row> rows;
  for (const QRectF& box : boxes) {
    // The key stays the top of the row's first box: with tops 10, 10.9 and 11.5, the second joins
    // the row and the third starts another.
    auto row = std::ranges::find_if(rows, [&](const Row& r) { return std::abs(r.key - box.top()) < 1.0; });
    if (row == rows.end()) row = rows.insert(rows.end(), Row{box.top(), {}});
    row->boxes.push_back(box);
  }
  std::vector<QRectF> merged;
  for (Row& row : rows) {
    // From left to right, one pass is enough: a box can only extend the current stretch or begin
    // the next.
    std::ranges::stable_sort(row.boxes, {}, &QRectF::left);
    QRectF current = row.boxes.front();
    for (const QRectF& box : std::span(row.boxes).subspan(1)) {
      if (box.left() > current.right() + 0.01) {
        merged.push_back(current);
        current = box;
        continue;
      }
      const qreal top = std::min(current.top(), box.top());
      const qreal bottom = std::max(current.bottom(), box.bottom());
      // The larger right edge is kept because a box may lie wholly inside the stretch so far.
      current = QRectF(QPointF(current.left(), top), QPointF(std::max(current.right(), box.right()), bottom));
    }
    merged.push_back(current);
  }
  return merged;
}

}  // namespace quillet::app
