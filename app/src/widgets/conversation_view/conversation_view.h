// A stored conversation read back: every exchange it had with a model, what
// the user asked and what came back, with the user's values put back as far
// as this vault can, and the names that another conversation made and this
// one cannot put back. It is reached from a conversation's row and from the
// open-conversation chip, always through goToTheSession, which first enters
// the conversation when it is not the open one.
#pragma once

#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillet::app {

class Ground;

class ConversationView : public DialogCard {
  Q_OBJECT

 public:
  // `trouble`: why the turns could not be read; shown in their place.
  ConversationView(AppLocalizations sentences, const ConversationRow& row, const QList<TurnRow>& turns,
                   const std::optional<QString>& trouble, Answering<bool> answering);

 private:
  QWidget* aTurn(const TurnRow& turn) const;

  AppLocalizations sentences_;
  Answering<bool> answering_;
};

namespace conversation_view {

// Reads the conversation's turns, restored through the open document
// `session` when one is given, and shows them until the dialog is closed. A
// refusal to read them is shown in the dialog in their place.
Task<> showConversation(QWidget* context, AppLocalizations sentences, ConversationRow row,
                        std::optional<quint32> session);

// Enters the conversation when it is not the open one, carrying the open
// document `session` into it, then shows it. A failure to enter stays
// Ground's trouble and the turns are shown all the same.
Task<> goToTheSession(QWidget* context, AppLocalizations sentences, Ground* ground, ConversationRow row,
                      std::optional<quint32> session);

}  // namespace conversation_view

}  // namespace quillet::app
