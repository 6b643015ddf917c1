// A glyph on its own, in a colour, at a size: the marks before the lines of
// the why and forget sheets.
#pragma once

#include "widgets/bits/glyph.h"

#include <QColor>
#include <QWidget>

namespace quillet::app {

class GlyphMark : public QWidget {
  Q_OBJECT

 public:
  GlyphMark(Glyph glyph, const QColor& colour, int side, QWidget* parent = nullptr);

  void setGlyph(Glyph glyph);
  Glyph glyph() const { return glyph_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Glyph glyph_;
  QColor colour_;
};

}  // namespace quillet::app
