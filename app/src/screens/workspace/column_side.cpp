#include "screens/workspace/column_side.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/fitting_scroll.h"
#include "widgets/bits/plain_label.h"

#include <QEvent>
#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quillet::app {

namespace {

// The footers never take more than this share of the column's height, nor
// so much that the text's lines are left with less than about ten lines of
// room: they scroll within what they are given. In a column too short for
// both they keep their first row in sight.
constexpr qreal mostForTheFooters = 0.5;
constexpr int leastForTheLines = 250;
constexpr int fewestForTheFooters = 72;

// How high `item` stands at `width`.
int heightOf(QLayoutItem& item, int width) {
  return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

// The least width the caption and its line keep beside the head's control.
constexpr int roomForTheWords = 230;

}  // namespace

ColumnSide::ColumnSide(const QString& key, const QString& title, const QString& subtitle, const QColor& caption,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(key);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // The columns give this frame its height; the text's least height follows
  // it, and must never hold the frame taller than it was given.
  column_->setSizeConstraint(QLayout::SetNoConstraint);

  // The head is a widget of its own: as a bare layout in the column it was
  // given the height its words' hint guessed, not the height they wrap to.
  headBox_ = new QWidget(this);
  head_ = new QBoxLayout(QBoxLayout::LeftToRight, headBox_);
  head_->setContentsMargins(18, 8, 12, 6);
  head_->setSpacing(8);
  auto* words = new QVBoxLayout();
  words->setSpacing(2);
  // In a narrow column the words wrap and the control at the end keeps its
  // size.
  auto* eyebrow = new Eyebrow(title, caption, headBox_);
  eyebrow->setWordWrap(true);
  eyebrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  words->addWidget(eyebrow);
  QLabel* what = plainLabel(subtitle, fontOfSize(12), QColor::fromRgba(Qc::caption), headBox_);
  what->setWordWrap(true);
  what->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  words->addWidget(what);
  head_->addLayout(words, 1);
  column_->addWidget(headBox_);

  auto* rule = new QFrame(this);
  rule->setFixedHeight(1);
  rule->setAutoFillBackground(true);
  QPalette ruled = rule->palette();
  ruled.setColor(QPalette::Window, QColor::fromRgba(Qc::hairline));
  rule->setPalette(ruled);
  column_->addWidget(rule);

  auto* footer = new QWidget(this);
  footer_ = new QVBoxLayout(footer);
  footer_->setContentsMargins(0, 0, 0, 0);
  footer_->setSpacing(0);
  footerScroll_ = new FittingScroll(footer, this);
  footerScroll_->setObjectName(key + QStringLiteral("-footer"));
  column_->addWidget(footerScroll_);
}

void ColumnSide::setTrailing(QWidget* trailing) {
  if (trailing == trailing_) return;
  delete trailing_;
  trailing_ = trailing;
  if (!trailing) return;
  trailing->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  head_->addWidget(trailing, 0, Qt::AlignBottom);
  arrangeTheHead();
}

// A column too narrow for the words beside the control puts the control
// under them.
void ColumnSide::arrangeTheHead() {
  if (!trailing_) return;
  const bool under = width() - trailing_->sizeHint().width() < roomForTheWords;
  const QBoxLayout::Direction direction = under ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
  if (head_->direction() == direction) return;
  head_->setDirection(direction);
  head_->setAlignment(trailing_, under ? Qt::AlignLeft : Qt::AlignBottom);
}

void ColumnSide::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrangeTheHead();
  shareTheHeight();
}

void ColumnSide::setFindBox(QWidget* find) {
  if (find == find_) return;
  delete find_;
  find_ = find;
  if (!find) return;
  // In line with the head's words and its control.
  find->setContentsMargins(16, 6, 12, 6);
  column_->insertWidget(2, find);
  shareTheHeight();
}

void ColumnSide::setBody(QWidget* body) {
  if (body == body_) return;
  delete body_;
  body_ = body;
  if (!body) return;
  // The text takes what the footers leave, however tall it would be.
  body->setSizePolicy(body->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  column_->insertWidget(find_ ? 3 : 2, body, 1);
  shareTheHeight();
}

void ColumnSide::setRoomAboveTheLines(std::function<int()> room) {
  aboveTheLines_ = std::move(room);
  shareTheHeight();
}

int ColumnSide::leastForTheText() const { return leastForTheLines + (aboveTheLines_ ? aboveTheLines_() : 0); }

// The column's height, shared in this order: the head; the find box's
// least (its field); the text's least (about ten lines, and the band above
// them); the footer's first row; the rest of the find box (its result); the
// rest of the footer, up to its share. The find box's most, the text's least
// and the footer's most are set together, so that the layout gives each its
// part in one pass. The head and the find box do not depend on them, so this
// settles at once.
void ColumnSide::shareTheHeight() {
  if (!body_) return;
  const int w = width();
  int head = 0;
  for (int i = 0; i < column_->count() && column_->itemAt(i)->widget() != body_; ++i) {
    QLayoutItem& item = *column_->itemAt(i);
    if (!find_ || item.widget() != find_) head += heightOf(item, w);
  }
  const int room = std::max(0, height() - head);
  int find = 0;
  if (find_) {
    const int wanted = find_->hasHeightForWidth() ? find_->heightForWidth(w) : find_->sizeHint().height();
    const int least = std::min(wanted, find_->minimumSizeHint().height());
    const int text = std::clamp(room - least - fewestForTheFooters, 0, leastForTheText());
    const int most = std::max(least, room - text - fewestForTheFooters);
    if (find_->maximumHeight() != most) find_->setMaximumHeight(most);
    find = std::min(wanted, most);
  }
  const int rest = std::max(0, room - find);
  const int footer = std::min({qRound(height() * mostForTheFooters),
                               std::max(fewestForTheFooters, rest - leastForTheText()), rest});
  const int text = std::min(leastForTheText(), rest - footer);
  if (footerScroll_->maximumHeight() != footer) footerScroll_->setMaximumHeight(footer);
  if (body_->minimumHeight() != text) body_->setMinimumHeight(text);
}

bool ColumnSide::event(QEvent* event) {
  const bool done = QWidget::event(event);
  // The find box grew or a part came: what stands above may have moved.
  if (event->type() == QEvent::LayoutRequest) shareTheHeight();
  return done;
}

}  // namespace quillet::app
