#include "screens/workspace/column_side.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/plain_label.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// A scroll area as tall as what it holds, as long as the column has room.
class FittingScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

  QSize sizeHint() const override {
    const QWidget* inside = widget();
    if (!inside) return QScrollArea::sizeHint();
    const int width = viewport()->width() > 0 ? viewport()->width() : inside->sizeHint().width();
    const int height = inside->hasHeightForWidth() ? inside->heightForWidth(width) : inside->sizeHint().height();
    return {inside->sizeHint().width(), height};
  }
  QSize minimumSizeHint() const override { return {0, 0}; }
};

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

  head_ = new QBoxLayout(QBoxLayout::LeftToRight);
  head_->setContentsMargins(18, 12, 12, 8);
  head_->setSpacing(8);
  auto* words = new QVBoxLayout();
  words->setSpacing(2);
  // In a narrow column the words wrap and the control at the end keeps its
  // size.
  auto* eyebrow = new Eyebrow(title, caption, this);
  eyebrow->setWordWrap(true);
  eyebrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  words->addWidget(eyebrow);
  QLabel* what = plainLabel(subtitle, fontOfSize(12), QColor::fromRgba(Qc::caption), this);
  what->setWordWrap(true);
  what->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  words->addWidget(what);
  head_->addLayout(words, 1);
  column_->addLayout(head_);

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
  auto* scroll = new FittingScroll(this);
  scroll->setObjectName(key + QStringLiteral("-footer"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(footer);
  scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  column_->addWidget(scroll);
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
  head_->setDirection(under ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  head_->setAlignment(trailing_, under ? Qt::AlignLeft : Qt::AlignBottom);
}

void ColumnSide::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrangeTheHead();
}

void ColumnSide::setFindBox(QWidget* find) {
  if (find == find_) return;
  delete find_;
  find_ = find;
  if (find) column_->insertWidget(2, find);
}

void ColumnSide::setBody(QWidget* body) {
  if (body == body_) return;
  delete body_;
  body_ = body;
  if (body) column_->insertWidget(find_ ? 3 : 2, body, 1);
}

}  // namespace quillet::app
