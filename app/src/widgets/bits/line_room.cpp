#include "widgets/bits/line_room.h"

#include <QEvent>
#include <QLabel>
#include <QSizePolicy>

#include <algorithm>

namespace quillet::app {

LineRoom::LineRoom(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void LineRoom::addLine(QLabel* line, QStringList sentences) {
  line->setParent(this);
  lines_.append(Line{line, std::move(sentences)});
  measuredWidth_ = -1;
  updateGeometry();
  place();
}

int LineRoom::tallest(const Line& line, int width) const {
  // Measured by a label like the line that is never shown, so the line's
  // own text, and whom it tells of a change, stay as they are.
  QLabel measure;
  measure.setFont(line.label->font());
  measure.setWordWrap(line.label->wordWrap());
  measure.setMargin(line.label->margin());
  measure.setIndent(line.label->indent());
  measure.setContentsMargins(line.label->contentsMargins());
  int most = 0;
  for (const QString& sentence : line.sentences) {
    measure.setText(sentence);
    most = std::max(most, measure.heightForWidth(width));
  }
  return most;
}

int LineRoom::shownHeight(int width) const {
  int height = 0;
  for (const Line& line : lines_) {
    if (line.label->isHidden()) continue;
    const int wanted = line.label->heightForWidth(width);
    height += wanted >= 0 ? wanted : line.label->sizeHint().height();
  }
  return height;
}

int LineRoom::heightForWidth(int width) const {
  if (width != measuredWidth_) {
    measuredRoom_ = 0;
    for (const Line& line : lines_) measuredRoom_ = std::max(measuredRoom_, tallest(line, width));
    measuredWidth_ = width;
  }
  return std::max(measuredRoom_, shownHeight(width));
}

QSize LineRoom::sizeHint() const {
  // A width of some forty letters: the room takes the width it is given.
  const int width = 40 * fontMetrics().averageCharWidth();
  return {width, heightForWidth(width)};
}

QSize LineRoom::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

bool LineRoom::event(QEvent* event) {
  switch (event->type()) {
    // A line came, went or changed its text.
    case QEvent::LayoutRequest:
      updateGeometry();
      place();
      break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
      measuredWidth_ = -1;
      updateGeometry();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void LineRoom::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void LineRoom::place() {
  int y = 0;
  for (const Line& line : lines_) {
    if (line.label->isHidden()) continue;
    const int wanted = line.label->heightForWidth(width());
    const int height = wanted >= 0 ? wanted : line.label->sizeHint().height();
    line.label->setGeometry(0, y, width(), height);
    y += height;
  }
}

}  // namespace quillet::app
