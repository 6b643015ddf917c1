/*
 * Reads a conversation's turns and shows them in a dialog until it is closed. goToTheSession first
 * enters the conversation when it is not the open one, then hands over to showConversation, which
 * waits for the turns and keeps either them or a sentence about the failure. The view is built
 * from whichever it has: number, name and facts on top, then the trouble, a note that nothing was
 * sent, or a block per turn. The close button dismisses the answer that showConversation waits
 * for, and so lets it finish.
 */
#include "widgets/conversation_view/conversation_view.h"

#include "bridge/api.h"
#include "core/conversation_facts.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/restored_text.h"
#include "widgets/bits/trouble.h"
#include "widgets/bits/white_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr qreal piecesSize = 13;

// The label has no parent here; the layout it is added to gives it one.
QLabel* wrapping(const QString& text, QRgb colour, const QString& key) {
  QLabel* label = plainLabel(text, fontOfSize(piecesSize), QColor::fromRgba(colour));
  label->setWordWrap(true);
  label->setObjectName(key);
  return label;
}

// The number, then the name cut to one line.
QWidget* header(const ConversationRow& row) {
  auto* line = new QWidget();
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  QLabel* number = plainLabel(QString::number(row.id()), monoFontOfSize(12), QColor::fromRgba(Qc::caption));
  number->setObjectName(QStringLiteral("the-conversation-number"));
  layout->addWidget(number, 0, Qt::AlignVCenter);
  auto* name = new ElidingLabel(row.name());
  name->setObjectName(QStringLiteral("the-conversation-name"));
  name->setProperty(kMeantToElide, true);
  name->setFont(fontOfSize(18, QFont::DemiBold));
  setTextColour(*name, QColor::fromRgba(Qc::ink));
  // The stretch of 1 gives the name all the width the number leaves, so in a narrow dialog it is
  // the name that is shortened.
  layout->addWidget(name, 1, Qt::AlignVCenter);
  return line;
}

}  // namespace

// The base is initialised before the members, so it gets the sentences before they are moved into
// sentences_. After that the parameter is spent, which is why the body reads them through l.
ConversationView::ConversationView(AppLocalizations sentences, const ConversationRow& row,
                                   const QList<TurnRow>& turns, const std::optional<QString>& trouble,
                                   Answering<bool> answering)
    : DialogCard(sentences, QStringLiteral("the-conversation"), QString()),
      sentences_(std::move(sentences)),
      answering_(std::move(answering)) {
  const AppLocalizations& l = sentences_;
  addAboveBody(header(row));
  QLabel* facts = plainLabel(conversationFacts(l, row.time(), row.exchanges()), fontOfSize(13),
                             QColor::fromRgba(Qc::caption));
  facts->setObjectName(QStringLiteral("the-conversation-facts"));
  addAboveBody(facts);

  // Trouble is asked about before emptiness: after a failed read the turns are empty too, and the
  // other order would say that nothing was sent.
  if (trouble) {
    auto* strip = new Trouble(l, *trouble);
    strip->setObjectName(QStringLiteral("the-conversation-trouble"));
    body()->addWidget(strip);
  } else if (turns.isEmpty()) {
    body()->addWidget(wrapping(l.nothingSentFromThisSessionYet(), Qc::body, QStringLiteral("the-conversation-empty")));
  } else {
    for (const TurnRow& turn : turns) body()->addWidget(aTurn(turn));
  }
  // Takes up the spare height, so a short conversation stays at the top.
  body()->addStretch(1);

  QButton* close = addAction(new QButton(QStringLiteral("the-conversation-close"), l.close()));
  connect(close, &QAbstractButton::clicked, this, [this] { answering_.dismiss(); });
}

QWidget* ConversationView::aTurn(const TurnRow& turn) const {
  const AppLocalizations& l = sentences_;
  auto* block = new QWidget();
  block->setObjectName(QStringLiteral("the-conversation-turn"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 16);
  column->setSpacing(4);

  column->addWidget(new Eyebrow(l.youAsked()));
  // An empty question gets a sentence of its own, so the heading above it does not stand over a
  // blank.
  if (turn.question().isEmpty()) {
    column->addWidget(
        wrapping(l.nothingWasAskedDocumentWentAlone(), Qc::caption, QStringLiteral("the-conversation-nothing-asked")));
  } else {
    auto* question = new RestoredText(turn.question(), piecesSize);
    question->setObjectName(QStringLiteral("the-conversation-question"));
    column->addWidget(question);
  }

  column->addSpacing(10);
  column->addWidget(new Eyebrow(l.itAnswered()));
  auto* answer = new RestoredText(turn.answer(), piecesSize);
  answer->setObjectName(QStringLiteral("the-conversation-answer"));
  column->addWidget(new WhiteBox(answer, QMargins(11, 11, 11, 11)));

  const QStringList& names = turn.namesFromOtherSessions();
  if (!names.isEmpty()) {
    column->addSpacing(7);
    // The count goes in beside the joined list so the sentence can suit the number: for the names
    // A and B it is given 2 and "A, B".
    const QString said = l.namesBelongToAnotherSession(static_cast<std::uint64_t>(names.size()),
                                                        messages::theirOwnWord(names.join(QStringLiteral(", "))));
    column->addWidget(wrapping(said, Qc::warning, QStringLiteral("the-conversation-other-names")));
  }
  return block;
}

namespace conversation_view {

// The sentences and the row are taken by value: they then live in the coroutine's frame through
// both waits, whatever the caller does with its own.
Task<> showConversation(QWidget* context, AppLocalizations sentences, ConversationRow row,
                        std::optional<quint32> session) {
  QList<TurnRow> turns;
  std::optional<QString> trouble;
  const CallResult<QList<TurnRow>> read = co_await api::conversationTurns(row.id(), session);
  if (read) {
    turns = *read;
    // The row may have been read before the latest exchange was kept (the
    // open-session chip holds Ground's rows); the turns were read just now.
    row = ConversationRow(row.id(), row.name(), row.time(), static_cast<quint32>(turns.size()), row.namesMovedIn(),
                          row.pack());
  } else {
    // The turns stay empty here, and the row keeps the count it came with.
    trouble = messages::humanMessageAboutASession(sentences, read.error(), row.name());
  }
  // Made before the wait: a temporary inside an awaited expression is not
  // safe with this compiler.
  const auto build = [&](Answering<bool> answering) {
    return new ConversationView(sentences, row, turns, trouble, answering);
  };
  // The builder refers to locals of this coroutine; they live until it ends, which is after the
  // dialog has closed.
  Pending<std::optional<bool>> shown = ask<bool>(context, build, Overlay::Fit{760, QWIDGETSIZE_MAX, QMargins(48, 36, 48, 36)});
  const std::optional<bool> closed = co_await std::move(shown);
  Q_UNUSED(closed);
}

Task<> goToTheSession(QWidget* context, AppLocalizations sentences, Ground* ground, ConversationRow row,
                      std::optional<quint32> session) {
  // With no conversation open the left side is empty and so differs from any id, and the
  // conversation is entered.
  if (ground->openConversation() != std::optional(row.id())) {
    Task<std::optional<quint32>> entering = ground->enterSession(row.id(), session);
    const std::optional<quint32> movedIn = co_await entering;
    // The outcome is dropped, since the turns are read through the `session` given here whether or
    // not the conversation was entered.
    Q_UNUSED(movedIn);
  }
  // The row is moved away only now, after its id has served for the check and for entering.
  Task<> showing = showConversation(context, std::move(sentences), std::move(row), session);
  co_await showing;
}

}  // namespace conversation_view

}  // namespace quillet::app
