/*
 * Keeps a chip in step with the conversation Ground holds open, and opens that conversation's view
 * when the chip is pressed. Each change of Ground leads to reread, and a press asks Ground afresh,
 * so no copy of the row is kept here.
 */
#include "widgets/conversation_view/the_open_session.h"

#include "core/palette.h"
#include "core/session_state/ground.h"
#include "widgets/bits/head_chip.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/conversation_view/conversation_view.h"

#include <QHBoxLayout>

namespace quillet::app {

TheOpenSession::TheOpenSession(AppLocalizations sentences, Ground& ground, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), ground_(ground) {
  setObjectName(QStringLiteral("the-open-session"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  chip_ = new HeadChip(QStringLiteral("open-this-conversation"));
  chip_->setProperty(kMeantToElide, true);
  chip_->setGlyph(Glyph::chat, QColor::fromRgba(Qc::link));
  row->addWidget(chip_);
  connect(chip_, &QAbstractButton::clicked, this, &TheOpenSession::pressed);
  connect(&ground_, &Ground::changed, this, &TheOpenSession::reread);
  // The signal tells of later changes; what is open already has to be read once by hand.
  reread();
}

void TheOpenSession::reread() {
  const std::optional<ConversationRow> open = ground_.openSessionRow();
  // The chip rather than this widget hides: a widget without a parent yet
  // would be shown as a window of its own.
  chip_->setVisible(open.has_value());
  if (!open) return;
  chip_->setLabel(open->name());
  chip_->setToolTip(sentences_.sessionNamesAreThisSessions(static_cast<int>(open->id())));
  chip_->setAccessibleDescription(chip_->toolTip());
}

void TheOpenSession::pressed() {
  const std::optional<ConversationRow> open = ground_.openSessionRow();
  if (!open) return;
  // No document session goes along. Nothing waits for the task, so it is detached to run on by
  // itself.
  conversation_view::goToTheSession(this, sentences_, &ground_, *open, std::nullopt).detach();
}

}  // namespace quillet::app
