#include "widgets/overlay/dialog_card.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/height_at_width.h"
#include "widgets/bits/plain_enter.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr int padX = 24;
constexpr int padTop = 22;
constexpr int padBottom = 20;
constexpr int spacing = 14;
constexpr qreal radius = 16;

}  // namespace

DialogCard::DialogCard(AppLocalizations sentences, const QString& key, const QString& title, QWidget* parent)
    : QWidget(parent) {
  setObjectName(key);
  setAccessibleName(title);
  column_ = new QVBoxLayout(this);
  auto* column = column_;
  column->setContentsMargins(padX, padTop, padX, padBottom);
  column->setSpacing(spacing);

  title_ = plainLabel(title, fontOfSize(18, QFont::DemiBold), QColor::fromRgba(Qc::ink), this);
  title_->setWordWrap(true);
  title_->setVisible(!title.isEmpty());
  column->addWidget(title_);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setObjectName(QStringLiteral("dialog-body"));
  scroll_->setAccessibleName(title);
  scroll_->viewport()->setAutoFillBackground(false);
  bodyHolder_ = new QWidget();
  bodyHolder_->setAutoFillBackground(false);
  body_ = new QVBoxLayout(bodyHolder_);
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(10);
  // The body is as tall as it needs at its width: the least height of its
  // rows at their own least width (each wrapped to a narrow column) would
  // keep a bar though the card had room for all of it.
  QSizePolicy atItsWidth = bodyHolder_->sizePolicy();
  atItsWidth.setVerticalPolicy(QSizePolicy::Ignored);
  bodyHolder_->setSizePolicy(atItsWidth);
  scroll_->setWidget(bodyHolder_);
  // The card measures its body itself (heightForWidth): the scroll area takes
  // what the other parts leave, below its own least height too, so a short
  // body never squeezes the actions.
  scroll_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  scroll_->viewport()->installEventFilter(this);
  bodyHolder_->installEventFilter(this);
  column->addWidget(scroll_, 1);

  trouble_ = new Trouble(std::move(sentences), QString(), this);
  trouble_->hide();
  column->addWidget(trouble_);

  actions_ = new QWidget(this);
  actionRow_ = new FlowLayout(actions_);
  actionRow_->setGather(FlowLayout::Gather::end);
  actions_->hide();
  column->addWidget(actions_);
}

QButton* DialogCard::addAction(QButton* button) {
  button->setParent(actions_);
  actionRow_->addWidget(button);
  actions_->show();
  return button;
}

void DialogCard::addAboveBody(QWidget* widget) {
  widget->setParent(this);
  column_->insertWidget(column_->indexOf(scroll_), widget);
}

void DialogCard::addBelowBody(QWidget* widget) {
  widget->setParent(this);
  column_->insertWidget(column_->indexOf(trouble_), widget);
}

void DialogCard::setBodyKey(const QString& key) { scroll_->setObjectName(key); }

void DialogCard::setSpokenName(const QString& name) {
  setAccessibleName(name);
  scroll_->setAccessibleName(name);
}

void DialogCard::setEnterPresses(QAbstractButton* button) { enterPresses_ = button; }

void DialogCard::setTrouble(const std::optional<QString>& sentence) {
  trouble_->setText(sentence.value_or(QString()));
  trouble_->setVisible(sentence.has_value());
}

std::optional<QString> DialogCard::trouble() const {
  if (trouble_->isHidden()) return std::nullopt;
  return trouble_->text();
}

int DialogCard::heightForWidth(int width) const {
  const int inner = std::max(0, width - 2 * padX);
  // The body is measured at the width left beside a scroll bar: what fits
  // there fits without one, so a bar that came once never stays by
  // wrapping the body's text anew.
  const int bodyWidth = std::max(0, inner - scroll_->verticalScrollBar()->sizeHint().width());
  int height = padTop + padBottom - spacing;
  for (int i = 0; i < column_->count(); ++i) {
    QWidget* part = column_->itemAt(i)->widget();
    if (part == nullptr || part->isHidden()) continue;
    height += spacing + (part == scroll_ ? heightAtWidth(*bodyHolder_, bodyWidth) : heightAtWidth(*part, inner));
  }
  return height;
}

QSize DialogCard::sizeHint() const {
  constexpr int width = 480;
  return {width, heightForWidth(width)};
}

bool DialogCard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && (watched == bodyHolder_ || watched == scroll_->viewport())) {
    letTheKeyboardScroll();
  }
  // The body lays itself out apart from the card: a row that comes or goes
  // in it asks the scroll area to fit it again, and whoever places the card
  // for room again.
  if (event->type() == QEvent::LayoutRequest && watched == bodyHolder_) {
    QCoreApplication::postEvent(scroll_, new QEvent(QEvent::LayoutRequest));
    updateGeometry();
  }
  return QWidget::eventFilter(watched, event);
}

void DialogCard::letTheKeyboardScroll() {
  // A body taller than its room can be scrolled from the keyboard too: it
  // becomes a stop of its own in the Tab order, where the arrow keys scroll.
  const bool overflows = heightAtWidth(*bodyHolder_, scroll_->viewport()->width()) > scroll_->viewport()->height();
  scroll_->setFocusPolicy(overflows ? Qt::StrongFocus : Qt::NoFocus);
}

void DialogCard::keyPressEvent(QKeyEvent* event) {
  if (isPlainEnter(*event) && enterPresses_ && enterPresses_->isEnabled() && enterPresses_->isVisible()) {
    enterPresses_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DialogCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Qc::panel(QColor::fromRgba(Qc::page), radius).paint(painter, rect());
}

}  // namespace quillet::app
