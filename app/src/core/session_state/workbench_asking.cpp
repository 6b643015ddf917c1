// The Workbench's question, asking a model and the chat of the open
// conversation, with an answer that came back by hand. The answer a provider
// gives comes back with its tokens; the chat is read again afterwards, and
// only the turns it reads carry the values put back.
#include "core/session_state/workbench.h"

#include "bridge/api.h"
#include "core/sentences.h"
#include "core/session_state/failures.h"
#include "core/the_clipboard.h"

#include <utility>

namespace quillet::app {

// The question and asking ------------------------------------------------------

Task<std::optional<QString>> Workbench::setQuestion(QString text) {
  // Set before the core answers, so question_ already holds the new text while the call is out.
  // questionMarks_ changes only once the core has accepted it.
  question_ = text;
  const CallResult<QuestionView> set = co_await api::setQuestion(session_, text);
  if (!set) co_return storeAndNotify("setting the question", set.error());
  questionMarks_ = set->marks();
  trouble_.reset();
  co_await refresh();
  co_return std::nullopt;
}

Task<std::optional<QString>> Workbench::askModelProtected(QString provider) {
  // Refused here, ahead of ask(), so neither asksOut_ nor asking_ moves when there is no payload
  // to send.
  if (!snapshot_ || !snapshot_->payloadHandle()) co_return sentences::current().thereIsNothingToSendYet();
  const std::optional<QString> refused = co_await ask(*snapshot_->payloadHandle(), std::move(provider));
  co_return refused;
}

Task<std::optional<QString>> Workbench::askTheQuestionAlone(QString provider) {
  const CallResult<PayloadHandle> built = co_await api::buildTheQuestionAlone(session_);
  if (!built) {
    const session_state::FailureSaid said = session_state::sayFailure("building the question alone", built.error());
    // Moves the user to the first waiting word when the failure carries a trouble. The sentence
    // goes back to the caller whether or not a word was found to open at.
    if (said.trouble) openTheReviewAtTheFirstWaitingWord(*said.trouble);
    co_return said.sentence;
  }
  const std::optional<QString> refused = co_await ask(*built, std::move(provider));
  co_return refused;
}

// Both ways of asking end here; they differ only in the payload behind the handle. The count is
// raised before the first suspension, so overlapping questions are told apart from a single one:
// with two out, the first to return takes asksOut_ from 2 to 1 and asking_ stays true, the second
// takes it to 0 and asking_ turns false.
Task<std::optional<QString>> Workbench::ask(PayloadHandle handle, QString provider) {
  ++asksOut_;
  asking_ = true;
  notify();
  // provider is not moved here, because answeredBy_ takes it once the answer is in.
  const CallResult<ModelAnswer> answered = co_await api::askModel(handle, ProviderId(provider), model_);
  // Another question may still be with a model.
  asking_ = --asksOut_ > 0;
  // Tested after the count went down, so a failed question does not leave asking_ true.
  if (!answered) co_return storeAndNotify("asking a model", answered.error());
  // The answer's text still holds the tokens; the chat read below has them
  // put back.
  answeredBy_ = std::move(provider);
  openPanel_ = OpenPanel::chat;
  trouble_.reset();
  notify();
  co_await refresh();
  co_await readTheChat();
  // readTheChat() does not set this itself, so it is worked out from the turns just read and needs
  // a notification of its own.
  chatIsEmpty_ = turns_.isEmpty();
  notify();
  co_return std::nullopt;
}

void Workbench::chooseModel(QString model) {
  model_ = std::move(model);
  notify();
}

// The chat ----------------------------------------------------------------------

Task<std::optional<quint32>> Workbench::openConversation() {
  const CallResult<std::optional<quint32>> open = co_await api::conversationOpen();
  // readQuietly() gives an optional around an optional; value_or flattens the two. A failed read
  // and no open conversation therefore look the same to the callers.
  co_return session_state::readQuietly(open, "reading the open conversation").value_or(std::nullopt);
}

Task<> Workbench::readTheChat() {
  const std::optional<quint32> conversation = co_await openConversation();
  if (!conversation) {
    turns_.clear();
    chatNumber_ = 0;
    notify();
    co_return;
  }
  const CallResult<quint32> chat = co_await api::theOpenChat(*conversation);
  // turns_ is not touched on this path, so the turns read earlier stay.
  if (!chat) {
    storeAndNotify("reading the open chat", chat.error());
    co_return;
  }
  chatNumber_ = *chat;
  // With this document's session, so that its tokens come back restored.
  const CallResult<QList<TurnRow>> turns = co_await api::conversationTurns(*conversation, session_);
  if (!turns) {
    storeAndNotify("reading the chat", turns.error());
    co_return;
  }
  // Gathered apart from turns_ and moved in whole, so a half-filled list is never shown. With chat
  // 3 open and turns of chats 2, 3 and 3, the last two are kept in their order. Number 0 means no
  // chat is open and leaves the list empty.
  QList<TurnRow> ofTheChat;
  if (chatNumber_ != 0) {
    for (const TurnRow& turn : *turns) {
      if (turn.chat() == chatNumber_) ofTheChat << turn;
    }
  }
  turns_ = std::move(ofTheChat);
  notify();
}

void Workbench::openTheChat() {
  openPanel_ = OpenPanel::chat;
  notify();
  // Detached, so the panel opens at once with the turns already held and is told again when the
  // reading is done.
  readTheChat().detach();
}

void Workbench::closeThePanel() {
  // Another panel may have taken the place of the chat; it is left open and nothing is notified.
  if (openPanel_ != OpenPanel::chat) return;
  openPanel_ = OpenPanel::none;
  notify();
}

Task<std::optional<QString>> Workbench::endTheChat() {
  const std::optional<quint32> conversation = co_await openConversation();
  if (conversation) {
    const CallResult<quint32> ended = co_await api::endTheChat(*conversation);
    // Leaves before anything is cleared, so a chat the core did not end keeps its turns and its
    // panel.
    if (!ended) co_return storeAndNotify("ending the chat", ended.error());
    chatNumber_ = *ended;
    answeredBy_.reset();
    trouble_.reset();
  }
  turns_.clear();
  openPanel_ = OpenPanel::none;
  notify();
  co_return std::nullopt;
}

Task<std::optional<QString>> Workbench::takeTheChatOut() {
  const CallResult<ChatToTakeOut> out = co_await api::chatToTakeOut(session_);
  if (!out) {
    const session_state::FailureSaid said = session_state::sayFailure("taking the chat out", out.error());
    if (said.trouble) {
      const QString andTheClipboard = the_clipboard::andTheClipboardIsEmpty(*said.trouble);
      // On true the review has already stored the sentence and notified. With no waiting word to
      // open at, both are done here instead. The caller gets the failure's own sentence, without
      // the words about the clipboard.
      if (!openTheReviewAtTheFirstWaitingWord(andTheClipboard)) {
        trouble_ = andTheClipboard;
        notify();
      }
    }
    co_return said.sentence;
  }
  the_clipboard::putOnTheClipboard(out->payload().text());
  // Keeps the handle of what now lies on the clipboard, for pasteAnswer() to name as the thing
  // being answered.
  lastCopied_ = LastCopied{out->handle(), WhatWasCopied::theChat};
  trouble_.reset();
  notify();
  co_return std::nullopt;
}

void Workbench::rememberCopiedPayload() {
  // With no payload the earlier record stays, so an answer to the previous copy can still be
  // pasted.
  if (!snapshot_ || !snapshot_->payloadHandle()) return;
  lastCopied_ = LastCopied{*snapshot_->payloadHandle(), WhatWasCopied::theDocument};
}

Task<std::optional<QString>> Workbench::pasteAnswer(QString text) {
  // The trimming serves this test only: a paste of spaces and line breaks is refused, while any
  // other text goes to the core with its outer whitespace.
  if (text.trimmed().isEmpty()) co_return sentences::current().nothingWasPasted();
  // Without it the answer could not be tied to what it answers.
  if (!lastCopied_) co_return sentences::current().copyTheSafeTextFirst();
  // Goes by the last copy, document or chat, and not by the current snapshot, which may have moved
  // on since. lastCopied_ is kept, so a second answer to the same copy can follow.
  const CallResult<AnswerId> taken = co_await api::ingestAnswer(lastCopied_->handle, text);
  if (!taken) co_return storeAndNotify("taking in a pasted answer", taken.error());
  openPanel_ = OpenPanel::chat;
  trouble_.reset();
  co_await refresh();
  co_await readTheChat();
  chatIsEmpty_ = turns_.isEmpty();
  notify();
  co_return std::nullopt;
}

}  // namespace quillet::app
