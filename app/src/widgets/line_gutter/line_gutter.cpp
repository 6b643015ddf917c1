/*
 * Shows line numbers and turns presses and drags on them into holdLinesAsked signals. The layout
 * is fetched through the lines_ callback for each paint, size hint and left press or drag. Widget
 * positions and layout heights differ by shownFrom_, which painting subtracts and the mouse
 * handlers add. A request leaves held_ alone; the fill changes only once setHeldLines is called.
 */
#include "widgets/line_gutter/line_gutter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace quillet::app {

LineGutter::LineGutter(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("document-line-gutter"));
  setFixedWidth(leastGutterWidth);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void LineGutter::setLines(Lines lines) {
  lines_ = std::move(lines);
  updateGeometry();
  update();
}

void LineGutter::setLineCount(int lineCount) { setFixedWidth(gutterWidthFor(lineCount)); }

void LineGutter::setHeldLines(std::optional<HeldLines> held) {
  if (held == held_) return;
  held_ = held;
  update();
}

QSize LineGutter::sizeHint() const {
  const auto lines = currentLines();
  // Rounded up so a fractional last row still fits: 100.2 gives 101.
  return {width(), lines ? static_cast<int>(std::ceil(lines->height)) : 0};
}

void LineGutter::setShownFrom(qreal top) {
  if (top == shownFrom_) return;
  shownFrom_ = top;
  update();
}

std::shared_ptr<const GutterLayout> LineGutter::currentLines() const { return lines_ ? lines_() : nullptr; }

void LineGutter::paintEvent(QPaintEvent* event) {
  const auto lines = currentLines();
  QPainter painter(this);
  painter.translate(0, -shownFrom_);
  // The clip moves into layout heights too: with shownFrom_ at 200, a rect from y 30 to 50 becomes
  // 230 to 250.
  GutterPainter{lines.get(), held_, layoutDirection()}.paint(painter, width(),
                                                             QRectF(event->rect()).translated(0, shownFrom_));
}

void LineGutter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const auto lines = currentLines();
  const auto line = lines ? lineAtHeight(*lines, event->position().y() + shownFrom_) : std::nullopt;
  if (!line) return;
  anchor_ = *line;
  // Without this, pressing the line last asked for would send nothing, even if the held range has
  // changed since.
  asked_.reset();
  ask({*line, *line});
}

void LineGutter::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const auto lines = currentLines();
  const auto line = lines ? lineAtHeight(*lines, event->position().y() + shownFrom_) : std::nullopt;
  if (!line) return;
  ask({anchor_.value_or(*line), *line});
}

// Each ask becomes a call to the core, so a drag that stays on a line asks
// once, not on every move.
void LineGutter::ask(HeldLines range) {
  if (asked_ == range) return;
  asked_ = range;
  emit holdLinesAsked(range.first, range.second);
}

}  // namespace quillet::app
