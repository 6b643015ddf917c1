/*
 * Breaks a label's text into at most maxLines_ lines and paints them itself in place of QLabel.
 * linesAt() does the breaking for the painting, the height and the elided test alike, so these
 * agree at the same width. Nothing is cached: each call lays the text out anew. The tooltip
 * follows from that result, so whatever can change it must end in retip().
 */
#include "widgets/bits/eliding_label.h"

#include "widgets/bits/painted_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillet::app {

namespace {

// Hard line breaks stay breaks inside a text layout only as line separators.
QString withLineSeparators(QString text) { return text.replace(QChar(u'\n'), QChar::LineSeparator); }

}  // namespace

struct ElidingLabel::Lines {
  std::vector<QString> texts;
  bool elided = false;
};

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  // Texts here often hold a user's value: never read them as markup.
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setText(text);
}

void ElidingLabel::setText(const QString& text) {
  QLabel::setText(text);
  // Comes after the base call, since isElided() works on text().
  retip();
}

void ElidingLabel::retip() { setToolTip(isElided() ? text() : QString()); }

void ElidingLabel::setMaxLines(int lines) {
  maxLines_ = std::max(1, lines);
  QSizePolicy policy = sizePolicy();
  // Layouts ask for heightForWidth() only when the policy says so; a single line is equally high
  // at any width.
  policy.setHeightForWidth(maxLines_ > 1);
  setSizePolicy(policy);
  updateGeometry();
  update();
  retip();
}

ElidingLabel::Lines ElidingLabel::linesAt(int width) const {
  Lines lines;
  const QString whole = text();
  if (whole.isEmpty()) return lines;
  const QFontMetrics metrics(font());
  // A label narrower than its margins can come here with a width of zero or less.
  width = std::max(width, 1);

  // Separators replace breaks one for one, so positions in the layout hold in whole as well.
  QTextLayout layout(withLineSeparators(whole), font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(textLayoutOn(*this, whole, alignment()).direction);
  layout.setTextOption(option);
  layout.beginLayout();
  while (static_cast<int>(lines.texts.size()) < maxLines_) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    const bool last = static_cast<int>(lines.texts.size()) == maxLines_ - 1;
    const int end = line.textStart() + line.textLength();
    // With two lines allowed and 40 characters, a second line covering 15 to 29 ends at 30, so
    // everything from 15 on is elided as one. The line's own characters alone would fit and get no
    // ellipsis.
    if (last && end < whole.size()) {
      // The last line takes the rest of the text, cut to fit.
      QString rest = whole.mid(line.textStart()).replace(QChar(u'\n'), QChar(u' '));
      lines.texts.push_back(metrics.elidedText(rest, Qt::ElideRight, width));
      lines.elided = true;
      break;
    }
    lines.texts.push_back(whole.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

bool ElidingLabel::isElided() const { return linesAt(contentsRect().width()).elided; }

int ElidingLabel::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  // An empty text has no lines but still keeps the height of one.
  const auto count = static_cast<int>(std::max<std::size_t>(1, linesAt(width - margins.left() - margins.right()).texts.size()));
  return count * QFontMetrics(font()).lineSpacing() + margins.top() + margins.bottom();
}

QSize ElidingLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  // Rounded up, as a hint short by a fraction could elide a text that was given its full width.
  const int natural = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) +
                      margins.left() + margins.right();
  return {natural, heightForWidth(natural)};
}

QSize ElidingLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  const QFontMetrics metrics(font());
  const int width = metrics.horizontalAdvance(QStringLiteral("…")) * 3 + margins.left() + margins.right();
  return {width, metrics.lineSpacing() + margins.top() + margins.bottom()};
}

bool ElidingLabel::event(QEvent* event) {
  const bool handled = QLabel::event(event);
  if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
      event->type() == QEvent::LayoutDirectionChange) {
    retip();
  }
  return handled;
}

void ElidingLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(foregroundRole()));
  const QRect box = contentsRect();
  const int spacing = QFontMetrics(font()).lineSpacing();
  const Lines lines = linesAt(box.width());
  const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
  const auto used = static_cast<int>(lines.texts.size()) * spacing;
  int top = box.top();
  // In a box 60 high, two lines of 18 use 36, so the first starts 12 down. Lines higher than the
  // box give a negative shift and spill over both edges.
  if (vertical & Qt::AlignVCenter) top += (box.height() - used) / 2;
  if (vertical & Qt::AlignBottom) top += box.height() - used;
  const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
  // Each line reads as the whole text does.
  for (const QString& line : lines.texts) {
    paintText(painter, QRect(box.left(), top, box.width(), spacing), int(horizontal | Qt::AlignVCenter), line, text());
    top += spacing;
  }
}

}  // namespace quillet::app
