// Paints the marks of the Original text that are in view: each one's fill
// under the selection (the focused one in its own colour), and its underline
// over the glyphs, wavy, solid or dashed at the stated thickness, which the
// toolkit's own underline cannot be given.
#pragma once

#include "core/laid_out_text.h"
#include "core/marked_places.h"

#include <QRectF>

#include <optional>
#include <span>

class QPainter;

namespace quillet::app {

struct MarkPainter {
  std::span<const TextMark> marks;
  std::span<const KeptMark> kept;  // in text order
  std::optional<TextRange> focus;

  void paintFills(QPainter& painter, const LaidOutText& text, const QRectF& area) const;
  void paintUnderlines(QPainter& painter, const LaidOutText& text, const QRectF& area) const;

 private:
  // The drawn marks that reach into the laid-out part of the text.
  std::span<const KeptMark> inView(const LaidOutText& text) const;
};

}  // namespace quillet::app
