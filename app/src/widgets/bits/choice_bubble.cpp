/*
 * Builds the answer bubble, places it by a word and passes its two button presses on as signals;
 * it doesn't close itself on an answer. Because its shadow is painted outside its own rectangle,
 * each move, hide or destruction goes through uncover, so that no trace stays on the parent.
 */
#include "widgets/bits/choice_bubble.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/bubble_place.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/height_at_width.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr int pad = 14;
constexpr qreal radius = 10;

}  // namespace

ChoiceBubble::ChoiceBubble(const AppLocalizations& sentences, const QString& kindName, quint32 placeCount,
                           const QString& reason, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("choice-bubble"));
  setProperty(kStandsOver, true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(pad, pad - 2, pad, pad);
  column->setSpacing(8);

  auto* head = new QHBoxLayout();
  head->setSpacing(8);
  QLabel* kind = plainLabel(kindName, fontOfSize(13.5, QFont::DemiBold), QColor::fromRgba(Qc::ink), this);
  asTheCoreWroteIt(*kind);
  head->addWidget(kind);
  head->addStretch(1);
  // A single place is the plain case and gets no count.
  if (placeCount > 1) {
    head->addWidget(plainLabel(sentences.inPlacesCount(placeCount), fontOfSize(12.5, QFont::DemiBold),
                               QColor::fromRgba(Qc::accent), this));
  }
  column->addLayout(head);

  auto* why = new ElidingLabel(reason, this);
  asTheCoreWroteIt(*why);
  why->setMaxLines(3);
  why->setProperty(kMeantToElide, true);
  why->setFont(fontOfSize(13));
  setTextColour(*why, QColor::fromRgba(Qc::body));
  column->addWidget(why);

  auto* acts = new QHBoxLayout();
  acts->setSpacing(8);
  protect_ = new QButton(QStringLiteral("word-protect"), sentences.protectAct(), this);
  protect_->setFilled(true);
  leave_ = new QButton(QStringLiteral("word-leave"), sentences.leaveIt(), this);
  acts->addWidget(protect_);
  acts->addWidget(leave_);
  acts->addStretch(1);
  column->addLayout(acts);
  connect(protect_, &QAbstractButton::clicked, this, &ChoiceBubble::protectChosen);
  connect(leave_, &QAbstractButton::clicked, this, &ChoiceBubble::leaveChosen);

  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 6);
  shadow->setColor(QColor(0, 0, 0, 40));
  setGraphicsEffect(shadow);
  // The width is fixed to the one placeTheBubble reckons with, so only the height depends on the
  // texts.
  setFixedWidth(bubbleWidth);
}

ChoiceBubble::~ChoiceBubble() {
  // Once this destructor has run, a hide can no longer reach the hideEvent here, so a bubble still
  // showing clears its shadow now. A hidden one has done so already.
  if (isVisible()) uncover();
}

void ChoiceBubble::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  uncover();
}

// The shadow falls outside the bubble's own rectangle, which is all that its
// going repaints: the screen beneath is told to paint the whole of it again.
void ChoiceBubble::uncover() {
  QWidget* beneath = parentWidget();
  if (!beneath) return;
  QRect drawn = geometry();
  // The effect answers in the bubble's own coordinates, hence the shift by pos. With a blur of 24
  // and an offset of 6 down, the area reaches 24 further to each side, 18 above and 30 below.
  if (const QGraphicsEffect* shadow = graphicsEffect())
    drawn = shadow->boundingRectFor(QRectF(rect())).toAlignedRect().translated(pos());
  beneath->update(drawn);
}

void ChoiceBubble::placeBy(QPoint word) {
  // Before the move, while geometry still gives the old place.
  if (isVisible()) uncover();
  const QSize window = parentWidget() ? parentWidget()->size() : QSize();
  const BubblePlace place = placeTheBubble(window, word);
  const int height = heightAtWidth(*this, bubbleWidth);
  // With a window 600 high, a word at 500 and a bubble 120 high, bottom is 114 and top 366: the
  // lower edge is at 486, 14 above the word.
  const int top = place.above ? window.height() - place.bottom - height : place.top;
  setGeometry(place.left, top, bubbleWidth, height);
  // Puts it above its sibling widgets, which could otherwise cover it.
  raise();
}

void ChoiceBubble::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Qc::panel(QColor::fromRgba(Qc::white), radius, QColor::fromRgba(Qc::edgeWarm)).paint(painter, rect());
}

}  // namespace quillet::app
