/*
 * Draws the foot of a column from the payload in the Workbench's snapshot, switching on its number
 * of open suggestions. At zero it tells what would leave and enables the button that goes on to
 * sending; above zero it disables that button and shows the inner widget that leads to the open
 * questions. The footer pushes the payload's count into that widget through setCount, while the
 * widget itself asks the Workbench for the first waiting finding. Both listen to the Workbench's
 * changes, so the widget may reread once with the old count before the footer hands it the new
 * one.
 */
#include "screens/workspace_bands/safe_footer.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/the_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace quillet::app {

namespace {

constexpr QRgb warmTint = 0xFFF1E8D8;

}  // namespace

TheWayThrough::TheWayThrough(AppLocalizations sentences, Workbench& workbench, Ground& ground, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), workbench_(&workbench), ground_(&ground) {
  setObjectName(QStringLiteral("the-way-through"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(7);
  goTo_ = new QButton(QStringLiteral("workspace-go-to-question"), QString(), this);
  goTo_->setGlyph(Glyph::arrowToEnd);
  goTo_->setColour(QColor::fromRgba(Qc::warning));
  connect(goTo_, &QAbstractButton::clicked, this, [this] {
    if (!workbench_) return;
    // The finding is looked up at the click, not remembered from the last reread, so an answer
    // given meanwhile cannot send the user to a stale one.
    const std::optional<Finding> first = workbench_->firstSuggested();
    if (!first) return;
    workbench_->openReview();
    workbench_->focusOn(first->id());
  });
  auto* goRow = new QHBoxLayout();
  goRow->addWidget(goTo_);
  goRow->addStretch(1);
  column->addLayout(goRow);

  oneLeft_ = new QWidget(this);
  auto* oneColumn = new QVBoxLayout(oneLeft_);
  oneColumn->setContentsMargins(0, 0, 0, 0);
  oneColumn->setSpacing(5);
  auto* buttons = new QWidget(oneLeft_);
  auto* row = new FlowLayout(buttons, 9, 7);
  row->setContentsMargins(0, 0, 0, 0);
  auto* protect = new QButton(QStringLiteral("workspace-one-protect"), sentences_.protectIt(), buttons);
  protect->setGlyph(Glyph::shield);
  protect->setFilled(true);
  auto* leave = new QButton(QStringLiteral("workspace-one-leave"), sentences_.leaveItInTheClear(), buttons);
  row->addWidget(protect);
  row->addWidget(leave);
  // Shared by both buttons and copied into each connection. It too looks up the finding at the
  // click, and does nothing when none is waiting. The answer runs as a detached task: nothing here
  // waits for it, and the widget learns of the outcome through the Workbench's changes.
  const auto answerTheOne = [this](FindingAnswer answer) {
    if (!workbench_) return;
    const std::optional<Finding> first = workbench_->firstSuggested();
    if (!first) return;
    workbench_->answer(first->id(), answer).detach();
  };
  connect(protect, &QAbstractButton::clicked, this, [answerTheOne] { answerTheOne(FindingAnswer::protect); });
  connect(leave, &QAbstractButton::clicked, this, [answerTheOne] { answerTheOne(FindingAnswer::notSensitive); });
  oneColumn->addWidget(buttons);
  kind_ = plainLabel(QString(), fontOfSize(12), QColor::fromRgba(Qc::caption), oneLeft_);
  kind_->setObjectName(QStringLiteral("workspace-one-kind"));
  kind_->setWordWrap(true);
  oneColumn->addWidget(kind_);
  column->addWidget(oneLeft_);

  connect(&workbench, &Workbench::changed, this, &TheWayThrough::reread);
  connect(&ground, &Ground::changed, this, &TheWayThrough::reread);
  reread();
}

// Rereads even when the count is the same, since the finding behind it may be another one.
void TheWayThrough::setCount(quint32 open) {
  count_ = open;
  reread();
}

void TheWayThrough::reread() {
  if (!workbench_) return;
  const AppLocalizations& l = sentences_;
  const std::optional<Finding> first = workbench_->firstSuggested();
  // A count of 0 would take the plural sentence, but the footer hides this whole widget at 0.
  goTo_->setLabel(count_ == 1 ? l.oneQuestionLeftGoToIt() : l.questionsLeftGoToTheFirst(count_));
  // The payload's count and the snapshot's findings may disagree for a
  // moment: with no finding waiting there is nowhere to go.
  goTo_->setEnabled(first.has_value());
  // Both sources must agree: a count of 1 with no finding waiting, or a finding with a count of 2,
  // shows no answers here.
  const bool oneLeft = count_ == 1 && first;
  // Its answers go once it is answered: keys on them would go on along the
  // window's chain. They go to the word in the text instead.
  if (!oneLeft && text_ && oneLeft_->isVisible() && holdsTheKeys(*oneLeft_)) giveTheKeys(text_(oneWord_));
  // Hiding comes after the hand-over above, which needs the answers still visible and holding the
  // keys.
  oneLeft_->setVisible(oneLeft);
  // Stored only while one is left, so when that word has been answered the hand-over still knows
  // where it stood.
  if (oneLeft) oneWord_ = first->span();
  // The search goes through nested children, so it reaches both answers inside their inner row.
  // They are disabled while the Workbench is busy.
  for (QButton* answer : oneLeft_->findChildren<QButton*>()) answer->setEnabled(!workbench_->busy());
  if (oneLeft && ground_)
    kind_->setText(l.theOneLeftIsKind(messages::asTheyWroteIt(ground_->nameOfKind(first->kind()).toLower())));
}

SafeFooter::SafeFooter(AppLocalizations sentences, Workbench& workbench, Ground& ground,
                       std::function<void()> chooseWhoAnswers, QWidget* parent)
    : BandStrip(QColor::fromRgba(Qc::fillWarm), Rule::top, parent),
      sentences_(std::move(sentences)),
      workbench_(&workbench) {
  setObjectName(QStringLiteral("safe-footer"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 10, 14, 12);
  column->setSpacing(9);
  text_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::secondary), this);
  text_->setObjectName(QStringLiteral("safe-footer-text"));
  text_->setWordWrap(true);
  column->addWidget(text_);

  buttons_ = new QWidget(this);
  auto* row = new FlowLayout(buttons_, 9, 7);
  row->setContentsMargins(0, 0, 0, 0);
  choose_ = new QButton(QStringLiteral("safe-footer-choose"), sentences_.chooseWhoAnswers(), buttons_);
  choose_->setFilled(true);
  choose_->setGlyph(Glyph::checklist);
  // The callback is moved into the connection, which then owns it; an empty one makes the click do
  // nothing.
  connect(choose_, &QAbstractButton::clicked, this, [chooseWhoAnswers = std::move(chooseWhoAnswers)] {
    if (chooseWhoAnswers) chooseWhoAnswers();
  });
  row->addWidget(choose_);
  showChat_ = new QButton(QStringLiteral("safe-footer-show-chat"), sentences_.showTheChat(), buttons_);
  showChat_->setGlyph(Glyph::chat);
  connect(showChat_, &QAbstractButton::clicked, this, [this] {
    if (workbench_) workbench_->openTheChat();
  });
  row->addWidget(showChat_);
  column->addWidget(buttons_);

  // Its constructor connects it to the Workbench before the footer connects below, and Qt runs
  // slots in the order of connection. On a change it therefore rereads first, still visible and
  // with the old count, and can pass on the keys before the footer hides it.
  wayThrough_ = new TheWayThrough(sentences_, workbench, ground, this);
  column->addWidget(wayThrough_);

  connect(&workbench, &Workbench::changed, this, &SafeFooter::reread);
  // Last, because reread touches the text, both buttons and wayThrough_, which must all exist by
  // then.
  reread();
}

void SafeFooter::reread() {
  if (!workbench_) return;
  const std::optional<WorkspaceSnapshot>& snapshot = workbench_->snapshot();
  const std::optional<PayloadView> payload = snapshot ? snapshot->payload() : std::nullopt;
  text_->setVisible(payload.has_value());
  buttons_->setVisible(payload.has_value());
  if (!payload) {
    // Its count is left as it was; the next payload sets it again.
    wayThrough_->setVisible(false);
    return;
  }
  const AppLocalizations& l = sentences_;
  const quint32 open = payload->openSuggestions();
  setFill(QColor::fromRgba(open == 0 ? Qc::fillWarm : warmTint));
  // With 0 open the text comes from the payload's tokens, with 1 it is the singular sentence, and
  // with 3 the plural one with the 3 in it. Fill, weight and colour turn on the same test for 0.
  text_->setText(open == 0   ? messages::exactlyWhatWouldLeave(l, payload->tokens())
                 : open == 1 ? l.oneSuggestionStillOpen()
                             : l.suggestionsStillOpen(open));
  text_->setFont(fontOfSize(13, open == 0 ? QFont::Normal : QFont::DemiBold));
  setTextColour(*text_, QColor::fromRgba(open == 0 ? Qc::secondary : Qc::ink));
  choose_->setEnabled(open == 0);
  // The way back is offered only when there are turns to show and the chat is not the open panel
  // already.
  showChat_->setVisible(!workbench_->turns().isEmpty() && workbench_->openPanel() != OpenPanel::chat);
  wayThrough_->setVisible(open >= 1);
  wayThrough_->setCount(open);
}

}  // namespace quillet::app
