/*
 * Finds the height of each page edge in two ways: by laying the text out here, or by asking a
 * LaidOutText for its boxes. Both end in middleOf, so a missing box gives NaN either way.
 * PageEdgeHeights keeps the last result of the first way together with the inputs it came from,
 * and holds() decides whether they still match.
 */
#include "core/page_edge_heights.h"

#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace quillet::app {

namespace {

constexpr qreal notFound = std::numeric_limits<qreal>::quiet_NaN();

qreal middleOf(const std::optional<QRectF>& box) { return box ? box->center().y() : notFound; }

}  // namespace

// Writing the test as !(width > 0) turns away a NaN width too, which width <= 0 would let through.
std::vector<qreal> pageEdgeYs(std::span<const PageStart> edges, QStringView text, qreal width) {
  if (edges.empty() || !(width > 0)) return {};
  std::vector<qreal> heights(edges.size(), notFound);
  std::vector<std::size_t> inText;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (edges[i].offset >= 0 && edges[i].offset < text.size()) inText.push_back(i);
  }
  // Indexes are sorted, not the edges, so one pass down the text serves them in any order while
  // each height still lands in its caller's slot.
  std::ranges::stable_sort(inText, {}, [&](std::size_t i) { return edges[i].offset; });

  const TextStyle style = documentTextStyle();
  QTextLayout layout;
  qsizetype start = 0;
  qreal top = 0;
  for (auto next = inText.begin(); next != inText.end();) {
    const qsizetype feed = text.indexOf(u'\n', start);
    const qsizetype end = feed < 0 ? text.size() : feed;
    const qreal below = layOutParagraph(layout, text.sliced(start, end - start), style, width, top);
    // An edge on the line feed itself belongs to the paragraph it ends. In "ab\ncd" offset 2 is
    // measured in the first paragraph, and offset 3 becomes offset 0 of the second.
    for (; next != inText.end() && edges[*next].offset <= end; ++next) {
      heights[*next] = middleOf(boxInParagraph(layout, edges[*next].offset - start));
    }
    top = below;
    start = end + 1;
  }
  return heights;
}

std::vector<qreal> pageEdgeYs(std::span<const PageStart> edges, const LaidOutText& text) {
  std::vector<qreal> heights;
  heights.reserve(edges.size());
  for (const PageStart& edge : edges) heights.push_back(middleOf(text.boxOf(edge.offset)));
  return heights;
}

bool PageEdgeHeights::holds(std::span<const PageStart> edges, const QString& text, qreal width,
                            quint64 generation) const {
  if (!heights_ || width_ != width || generation_ != generation) return false;
  if (!std::ranges::equal(edges_, edges)) return false;
  // The view hands over the same shared text on every scroll event; only a
  // new text is compared unit by unit.
  const bool same = text_.constData() == text.constData() && text_.size() == text.size();
  return same || text_ == text;
}

std::shared_ptr<const std::vector<qreal>> PageEdgeHeights::heights(std::span<const PageStart> edges,
                                                                   const QString& text, qreal width,
                                                                   quint64 generation) {
  if (holds(edges, text, width, generation)) return heights_;
  // Holding a share of the string keeps its buffer alive, so an equal pointer and size in holds()
  // means the same text.
  text_ = text;
  edges_.assign(edges.begin(), edges.end());
  width_ = width;
  generation_ = generation;
  heights_ = std::make_shared<const std::vector<qreal>>(pageEdgeYs(edges, text, width));
  return heights_;
}

}  // namespace quillet::app
