// The strip beside the Original text with the number of every line. It is
// how the user holds lines: a press on a number holds that line, a drag over
// the numbers holds the range from where it began. The held range lives in
// the open document's state and comes back through setHeldLines.
#pragma once

#include "widgets/line_gutter/gutter_painter.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quillet::app {

class LineGutter : public QWidget {
  Q_OBJECT

 public:
  // The view's current line layout, or none while its text is not laid out;
  // read on every paint and press, so the view may work it out lazily.
  using Lines = std::function<std::shared_ptr<const GutterLayout>()>;

  explicit LineGutter(QWidget* parent = nullptr);

  void setLines(Lines lines);
  // The number of lines of the text: the gutter widens for numbers that need
  // it (gutterWidthFor).
  void setLineCount(int lineCount);
  // Both ends of the held range in either order, or none when nothing is held.
  void setHeldLines(std::optional<HeldLines> held);
  std::optional<HeldLines> heldLines() const { return held_; }
  // The height of its lines that shows at its top edge: beside a text that
  // scrolls itself, the gutter stays put and its numbers move by this.
  void setShownFrom(qreal top);
  qreal shownFrom() const { return shownFrom_; }

  QSize sizeHint() const override;

 signals:
  // Hold the lines from `from` to `to`; `from` is where the press began, so
  // a drag upwards gives a first end below the second.
  void holdLinesAsked(int from, int to);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<const GutterLayout> currentLines() const;
  void ask(HeldLines range);

  Lines lines_;
  std::optional<HeldLines> held_;
  std::optional<int> anchor_;  // the line the current press began on
  std::optional<HeldLines> asked_;
  qreal shownFrom_ = 0;
};

}  // namespace quillet::app
