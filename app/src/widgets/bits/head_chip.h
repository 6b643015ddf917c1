// A small rounded chip of the workspace's head: an icon, a text kept to one
// line and cut with an ellipsis, and an optional mark after it. It is a
// button, so the keyboard reaches and presses it like any other; a chip
// with nothing to do is simply disabled.
#pragma once

#include "widgets/bits/glyph.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace quillet::app {

class HeadChip : public QAbstractButton {
  Q_OBJECT

 public:
  HeadChip(const QString& key, QWidget* parent = nullptr);

  void setGlyph(Glyph glyph, QColor colour);
  Glyph glyph() const { return glyph_; }
  QColor glyphColour() const { return glyphColour_; }
  // The mark after the text (a drop-down arrow), or none.
  void setTrailing(std::optional<Glyph> glyph, QColor colour = QColor());
  std::optional<Glyph> trailing() const { return trailing_; }
  QColor trailingColour() const { return trailingColour_; }
  // Sets the text and names the chip by it.
  void setLabel(const QString& label);
  // At most this wide; the text is cut to fit.
  void setWidest(int width);
  // Whether the text is cut at the present width.
  bool isElided() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The room the text has at the present width, from the start side.
  QRect textBox() const;

  Glyph glyph_ = Glyph::info;
  QColor glyphColour_;
  std::optional<Glyph> trailing_;
  QColor trailingColour_;
  int widest_ = 260;
};

}  // namespace quillet::app
