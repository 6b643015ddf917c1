// Where the page edges of a text stand in its column: the middle of the
// first box of the character at each edge, laid out in the document style.
// The in-step scroll asks on every scroll event, so the heights are kept per
// text, edges, width and layout generation and laid out again only when one
// of them changed.
#pragma once

#include "core/laid_out_text.h"
#include "core/text_geometry.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace quillet::app {

// One height per edge, in the edges' order; NaN for an edge outside the text
// (at or past its end) or without a box, which every reader skips. Empty
// without edges or without a width above 0. Lays out the text only up to the
// paragraph of the last edge, one paragraph at a time.
std::vector<qreal> pageEdgeYs(std::span<const PageStart> edges, QStringView text, qreal width);

// The same on a text a view has laid out already.
std::vector<qreal> pageEdgeYs(std::span<const PageStart> edges, const LaidOutText& text);

class PageEdgeHeights {
 public:
  // The heights of the edges in the text at the width. `generation` is the
  // view's count of changes that move its lines without changing the text
  // or the width (a new font, a new screen).
  std::shared_ptr<const std::vector<qreal>> heights(std::span<const PageStart> edges, const QString& text,
                                                    qreal width, quint64 generation = 0);

 private:
  bool holds(std::span<const PageStart> edges, const QString& text, qreal width, quint64 generation) const;

  QString text_;
  std::vector<PageStart> edges_;
  qreal width_ = 0;
  quint64 generation_ = 0;
  std::shared_ptr<const std::vector<qreal>> heights_;
};

}  // namespace quillet::app
