// The frames the workspace's bands are drawn in — a strip of one fill with a
// hairline along its top or bottom edge, a rounded panel box — and a glyph
// standing alone beside a band's text.
#pragma once

#include "core/palette.h"
#include "widgets/bits/glyph.h"

#include <QColor>
#include <QWidget>

namespace quillet::app {

class BandStrip : public QWidget {
  Q_OBJECT

 public:
  enum class Rule { top, bottom };

  BandStrip(QColor fill, Rule rule, QWidget* parent = nullptr);

  void setFill(QColor fill);
  QColor fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  Rule rule_;
};

class PanelBox : public QWidget {
  Q_OBJECT

 public:
  explicit PanelBox(Qc::Panel panel, QWidget* parent = nullptr);

  void setPanel(Qc::Panel panel);
  const Qc::Panel& panel() const { return panel_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qc::Panel panel_;
};

class GlyphMark : public QWidget {
  Q_OBJECT

 public:
  GlyphMark(Glyph glyph, QColor colour, int side, QWidget* parent = nullptr);

  void setColour(QColor colour);
  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Glyph glyph_;
  QColor colour_;
  int side_;
};

}  // namespace quillet::app
