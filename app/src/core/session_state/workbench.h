// Workbench: what the app knows of the one document open in the workspace —
// its snapshot, the selection, held table lines, the review of waiting words,
// revealed tokens, the question and the chat, the user's names — and the
// trouble sentence of its last action. Every workspace widget reads it and
// acts through its methods; it knows no widget.
//
// Words: a "session" here is one open document, the core's numbered bench
// that openSession made (`session()`); a stored conversation, which a
// document may be kept in, is always called a conversation (Ground's
// `sessions()` are conversations).
//
// After every change it reads the whole snapshot again instead of patching
// its copy. Its actions wait for the core as coroutines of this object, so a
// Workbench deleted while it waits is never resumed. The shell creates one
// per opened document and disposes it when it replaces it: disposal closes
// the document in the core and ends every notification, while the calls
// still under way may land and keep what they read.
#pragma once

#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/bridged_types.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "core/session_state/failures.h"
#include "core/the_clipboard.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace quillet::app {

// The side panel beside the two columns.
enum class OpenPanel { none, names, review, tokens, chat };

// What the last payload taken out was.
enum class WhatWasCopied { theChat, theDocument };

struct LastCopied {
  PayloadHandle handle;
  WhatWasCopied what;
};

class Workbench : public QObject {
  Q_OBJECT

public:
  Workbench(QString pack, std::optional<QString> profile, quint32 session, QObject* parent = nullptr);
  ~Workbench() override;

  quint32 session() const { return session_; }
  // Follows every snapshot.
  const std::optional<QString>& profile() const { return profile_; }
  // The language pack the document is read with; follows every snapshot.
  const QString& pack() const { return pack_; }
  const std::optional<WorkspaceSnapshot>& snapshot() const { return snapshot_; }
  // The document as it would come back, for the read-back band.
  const std::optional<ReturnedDocument>& cameBack() const { return cameBack_; }
  // The sentence of the last action that failed.
  const std::optional<QString>& trouble() const { return trouble_; }
  // A scan, a pack switch or a names action is running.
  bool busy() const { return busy_; }
  // Tokens drawn as chips, else as plain text.
  bool chips() const { return chips_; }
  const std::optional<Span>& selection() const { return selection_; }
  const std::optional<SelectionView>& selectionView() const { return selectionView_; }
  // Table lines held for protecting down a column (from, to), from 0.
  const std::optional<std::pair<quint32, quint32>>& heldLines() const { return heldLines_; }
  const std::optional<LineSelection>& lineSelection() const { return lineSelection_; }
  // Token → the value the tokens panel shows for it.
  const QMap<QString, QString>& revealed() const { return revealed_; }
  OpenPanel openPanel() const { return openPanel_; }
  // The finding the review points at.
  const std::optional<quint32>& focused() const { return focused_; }
  // The review walks the waiting words; only an answer that leaves none
  // ends it.
  bool walking() const { return walking_; }
  const std::optional<LastCopied>& lastCopied() const { return lastCopied_; }
  bool asking() const { return asking_; }
  const QList<ModelDescriptor>& models() const { return models_; }
  const std::optional<QString>& model() const { return model_; }
  bool disposed() const { return disposed_; }
  bool chatIsEmpty() const { return chatIsEmpty_; }
  const std::optional<QString>& answeredBy() const { return answeredBy_; }
  quint32 chatNumber() const { return chatNumber_; }
  const QList<TurnRow>& turns() const { return turns_; }
  const QString& question() const { return question_; }
  const QList<Mark>& questionMarks() const { return questionMarks_; }
  const QList<NameCandidate>& candidates() const { return candidates_; }
  // Candidate words the user set aside, for this run only.
  const QSet<QString>& ignored() const { return ignored_; }
  const QList<UserNameRow>& userNames() const { return userNames_; }
  const QList<UserListRow>& userLists() const { return userLists_; }
  // The language new names and imports go to.
  const QString& namesLanguage() const { return namesLanguage_; }
  const std::optional<QString>& namesSaid() const { return namesSaid_; }
  // Said after a rescan the vault caused.
  const std::optional<QString>& vaultNote() const { return vaultNote_; }
  // Opened from a kept entry and not rescanned since: whether nothing waited
  // after the scan on opening. Absent for any other document.
  const std::optional<bool>& keptAsItWas() const { return keptAsItWas_; }

  // The snapshot and rescans -------------------------------------------------
  //
  // Each action clears the trouble when the core did what was asked and
  // keeps the core's sentence as the trouble when it refused; actions that
  // report back return that sentence (absent on success) or the core's
  // outcome (absent on failure).

  // Reads the snapshot again. A failure keeps the one read before.
  Task<> refresh();
  // After a document entered the session: the snapshot, the name candidates
  // and whether it came back, in this order.
  Task<> readTheScanThatArrivedWithIt();
  // Absent when the core cannot say; no trouble.
  Task<> readWhetherItCameBack();
  // Empty when the core cannot say; no trouble.
  Task<> refreshCandidates();
  Task<> rescan();
  // A document just opened from a kept entry, before it is shown: scanned
  // with the pack it was kept with, so that what was found and not answered
  // waits again, as in a newly opened document. Without text (a kept chat)
  // there is nothing to scan. The core's refusal, or nothing.
  Task<std::optional<CallFailure>> scanAsKept(bool withText);
  // A rescan because the vault changed state, noted for the user.
  Task<> rescanAfterVault();
  // Reads the document with another language pack, then rescans whether or
  // not the switch succeeded. Nothing is sent for the current pack.
  Task<std::optional<QString>> switchPack(QString pack);
  // The same for a switch already sent (`switching`, the core's answer),
  // whose answer others follow too.
  Task<std::optional<QString>> switchPack(QString pack, Pending<CallResult<RescanOutcome>> switching);
  Task<std::optional<QString>> switchProfile(std::optional<QString> profile);

  // Selection and protection -------------------------------------------------

  // What the core says about the span, and the span as the core snapped it.
  // An absent or empty span clears the view without a call.
  Task<> select(std::optional<Span> span);
  // Widens the selection to the word before it, when the core named one.
  Task<> alsoTakeTheWordBefore();
  // Protects the selection for the conversation; the selection stays and is
  // read again. Absent without a call when nothing, or nothing but an empty
  // span, is selected.
  Task<std::optional<ProtectOutcome>> protectSelection(Kind kind);
  Task<> holdLines(quint32 from, quint32 to);
  void releaseLines();
  // Protects, down the held lines, the column of the character at `offset`
  // (clamped into the text). Absent without a call when no lines are held
  // or the document has no text.
  Task<std::optional<ProtectOutcome>> protectColumnAt(qsizetype offset);
  Task<std::optional<UndoOutcome>> undo();
  Task<std::optional<UndoOutcome>> unprotect(Span span);
  Task<std::optional<UndoOutcome>> unprotectEveryPlace(Span span);
  // Why the span is protected or not; reads nothing again.
  Task<std::optional<Explanation>> why(Span span);

  // The review of the waiting words -------------------------------------------

  // The findings that wait for the user's word, in snapshot order.
  QList<Finding> suggested() const;
  // The first of them, without a copy of the others: a long document has
  // tens of thousands, and the footers ask on every change.
  std::optional<Finding> firstSuggested() const;
  std::optional<Finding> focusedFinding() const;
  void focusOn(std::optional<quint32> finding);
  // Opens the review panel and starts the walk, at the first waiting word
  // when nothing is focused.
  void openReview();
  // Closes the review panel; the walk goes on.
  void closeReview();
  // Opens the review at the waiting word that comes first in the text, with
  // the sentence as the trouble; false, changing nothing, when none waits.
  bool openTheReviewAtTheFirstWaitingWord(QString sentence);
  // Answers a finding; while walking, moves on to the first other waiting
  // word, and ends the walk when none is left.
  Task<> answer(quint32 finding, FindingAnswer answer);
  // Answers the findings alike, one after another in the order given. On a
  // long document reading the snapshot costs far more than an answer, so
  // while the run goes on it is read at most every `kReadingGapMs` (less
  // often when one read takes longer than half that) and the count of
  // waiting words comes from the answers' own replies, told by
  // waitingCounted; it is read once more at the end, and the walk moves on
  // as after one answer. A finding that an earlier answer of the run took
  // with it (of the same kind, spelt alike), or that the last reading no
  // longer shows waiting, is passed over, and the run stops
  // once the core says nothing waits. A refusal is kept as the trouble and
  // the run goes on. Disposal stops the run after the answer under way; the
  // answers given stay given. Nothing starts while a run goes on.
  Task<> answerEach(QList<quint32> findings, FindingAnswer answer);
  // A run of answerEach goes on.
  bool answeringEach() const { return answeringEach_; }
  // While a run goes on: the number of words the core last said still wait.
  const std::optional<quint32>& waitingDuringTheRun() const { return waitingDuringTheRun_; }
  static constexpr qint64 kReadingGapMs = 250;

  // The tokens panel and reveals ---------------------------------------------

  void openTokens(bool open);
  void showChips(bool shown);
  Task<> reveal(QString token);
  Task<> hideToken(QString token);
  // Asks the core to hide every reveal without waiting; forgets them at once.
  void hideEverything();
  // Forgets the reveals the core has hidden meanwhile (their time ran out,
  // the window was hidden). Nothing revealed: no call.
  Task<> syncReveals();
  // The user copied or selected this text of the value revealed for the
  // token; it is taken back from the clipboard and the selection when the
  // value is forgotten here, unless something else has replaced it there.
  void letOut(const QString& token, const QString& text);

  // The question and asking ----------------------------------------------------
  //
  // Asking is the long wait: `asking` is on from the moment a question goes
  // out until the provider's answer or refusal is back, and notifies at both
  // ends. The core cannot call a question back, so an answer that arrives
  // after the user moved on still lands in the chat.

  // Keeps the text at once, then has the core protect it.
  Task<std::optional<QString>> setQuestion(QString text);
  // Asks the provider with the document's protected text and the question.
  // No payload yet: `thereIsNothingToSendYet`, kept nowhere, nothing sent.
  Task<std::optional<QString>> askModelProtected(QString provider);
  // Asks with the question alone. When it cannot be built because words
  // still wait, the review opens at the first of them.
  Task<std::optional<QString>> askTheQuestionAlone(QString provider);
  void chooseModel(QString model);

  // The chat -------------------------------------------------------------------

  // The turns of the open chat of the open conversation, their tokens
  // restored for this document; none without a conversation or a chat.
  Task<> readTheChat();
  // Opens the chat panel and reads the chat without waiting.
  void openTheChat();
  // Closes the chat panel; the chat goes on.
  void closeThePanel();
  // Ends the open chat; the next question begins a new one.
  Task<std::optional<QString>> endTheChat();
  // Puts the chat's protected request on the clipboard and remembers its
  // payload for the answer pasted back. Callers empty the clipboard first,
  // so a refusal leaves it empty and says so.
  Task<std::optional<QString>> takeTheChatOut();
  // After the send sheet copied or saved the document's protected text.
  void rememberCopiedPayload();
  // Takes an answer that came back by hand in for the payload taken out
  // last.
  Task<std::optional<QString>> pasteAnswer(QString text);

  // Models and the user's names, read for the panels ------------------------

  // Empty when the core cannot say. A reply after disposal is dropped.
  Task<> refreshModels();
  // The user's names of the profile and their lists; empty when the core
  // cannot say. A reply after disposal is dropped.
  Task<> refreshUserNames();
  // How many names removing the list would take away; 0 when the core
  // cannot say.
  Task<quint32> listCost(QString language);

  // The names panel ---------------------------------------------------------
  //
  // The actions on the user's names leave what they did in `namesSaid`,
  // return the core's refusal (also said there), and read the names and the
  // document again.

  // A sentence about the names that no call of the core made (a file that
  // could not be read or written), shown where the names actions report.
  void sayAboutNames(QString sentence);
  // Opens the names panel and reads the candidates and the names anew.
  void openNameReview();
  void closeNameReview();
  // The candidates the user has not set aside, in their order.
  QList<NameCandidate> openCandidates() const;
  // Sets a candidate aside for this run; the core is not told.
  void ignoreCandidate(QString word);
  // Teaches a candidate as a name, then reads the document again.
  Task<> teachName(QString word, bool family);
  Task<std::optional<QString>> addUserName(QString name, bool always, UserNameKind kind);
  // The names of a CSV file into the list of `language`, where new names go
  // from then on.
  Task<std::optional<QString>> importUserNames(QString csv, QString language, std::optional<Scope> scope);
  Task<std::optional<QString>> forgetUserName(UserNameRow row);
  Task<std::optional<QString>> forgetList(QString language);
  // New names follow the list when they went to it.
  Task<std::optional<QString>> moveList(QString from, QString to);
  Task<std::optional<QString>> setListEnabled(QString language, bool on);

  // Other ---------------------------------------------------------------------

  // The snapshot holds a document with text.
  bool hasText() const;
  // The trouble, or else the trouble the snapshot carries from the disk.
  std::optional<QString> troubleToShow() const;
  std::optional<QString> diskTrouble() const;
  // The plain-text import report of the document; failures are the caller's.
  Pending<CallResult<QString>> reportText() const;
  // Closes the document in the core (its failure ignored) and ends every
  // notification. Once only.
  void dispose();

  // A refresh that puts `sentence`, when given, back as the trouble before
  // it notifies: for a flow of several calls that stopped at a refusal.
  Task<> refreshKeeping(std::optional<QString> sentence);

signals:
  // Whatever changed; every notice below is followed by this one, except
  // waitingCounted.
  void changed();
  // Narrower notices, for a widget that shows only that part; each comes
  // just before the changed() of the same change.
  //
  // A snapshot of another revision than the one kept before, or the first.
  void snapshotChanged();
  // The revealed values.
  void revealedChanged();
  // The name candidates, or the words set aside.
  void candidatesChanged();
  // The user's names or their lists.
  void userNamesChanged();
  // While a run of answerEach goes on, its count of waiting words moved.
  // Told alone: a count is told far more often than anything else changes.
  void waitingCounted();

private:
  // After answers: the selection read again, the trouble kept, and the walk
  // moved on past `answered` or ended.
  Task<> afterAnswering(quint32 answered, std::optional<QString> sentence);
  // The numbers of the findings the snapshot shows waiting.
  QSet<quint32> waitingIds() const;
  // A finding's kind and its text as the document spells it: one answer
  // takes every waiting finding that has both alike.
  using SameWord = std::pair<int, QString>;
  // The word of each of `findings` the snapshot shows.
  QHash<quint32, SameWord> sameWordsOf(const QList<quint32>& findings) const;
  // Selects the selection again, so that its view matches the snapshot.
  Task<> reselect();
  // The outcome of undo, unprotect: refresh and reselect after success.
  Task<std::optional<UndoOutcome>> afterUndoing(Pending<CallResult<UndoOutcome>> call, const char* during);
  void keepSnapshot(const WorkspaceSnapshot& snapshot);
  // The common frame of both ways of asking: the payload to the provider,
  // then the snapshot and the chat read again.
  Task<std::optional<QString>> ask(PayloadHandle handle, QString provider);
  // The conversation open in the core; none when the core cannot say.
  Task<std::optional<quint32>> openConversation();
  // The common frame of the names actions: `said` makes the sentence of a
  // success from the call's result.
  template <class T, class Said>
  Task<std::optional<QString>> aboutNames(Pending<CallResult<T>> call, const char* during, Said said);

  // The core's error becomes the trouble, any other failure is reported.
  session_state::FailureSaid keepTrouble(const char* during, const CallFailure& failure);
  // As keepTrouble, then notifies; the sentence to hand back.
  QString storeAndNotify(const char* during, const CallFailure& failure);
  // A call whose outcome nothing waits for: the core's refusal changes
  // nothing here; only a defect is reported.
  static void withoutWaiting(Pending<CallResult<void>> call, const char* during);
  // Emits the narrow notices of what was marked as moved, then changed,
  // unless disposed.
  void notify();
  // What moved since the last notification, for its narrow notice.
  enum Moved : unsigned { snapshotMoved = 1, revealedMoved = 2, candidatesMoved = 4, userNamesMoved = 8 };
  void mark(Moved moved) { moved_ |= moved; }
  // The value revealed for the token is forgotten: what was let out of it goes.
  void takeBackFromReveal(const QString& token);
  void takeBackFromEveryReveal();

  quint32 session_;
  std::optional<QString> profile_;
  QString pack_;
  std::optional<bool> keptAsItWas_;
  std::optional<WorkspaceSnapshot> snapshot_;
  std::optional<ReturnedDocument> cameBack_;
  std::optional<QString> trouble_;
  bool busy_ = false;
  bool chips_ = true;
  std::optional<Span> selection_;
  std::optional<SelectionView> selectionView_;
  std::optional<std::pair<quint32, quint32>> heldLines_;
  std::optional<LineSelection> lineSelection_;
  QMap<QString, QString> revealed_;
  QHash<QString, the_clipboard::TakenFromAReveal> letOut_;
  OpenPanel openPanel_ = OpenPanel::none;
  std::optional<quint32> focused_;
  bool walking_ = false;
  bool answeringEach_ = false;
  std::optional<quint32> waitingDuringTheRun_;
  std::optional<LastCopied> lastCopied_;
  bool asking_ = false;
  QList<ModelDescriptor> models_;
  std::optional<QString> model_;
  bool disposed_ = false;
  bool chatIsEmpty_ = false;
  std::optional<QString> answeredBy_;
  quint32 chatNumber_ = 0;
  QList<TurnRow> turns_;
  QString question_;
  QList<Mark> questionMarks_;
  QList<NameCandidate> candidates_;
  QSet<QString> ignored_;
  QList<UserNameRow> userNames_;
  QList<UserListRow> userLists_;
  QString namesLanguage_;
  std::optional<QString> namesSaid_;
  std::optional<QString> vaultNote_;

  // Counts the selections asked for: the core's answer to one the user has
  // since moved on from is not shown.
  std::uint64_t selectionsAsked_ = 0;
  unsigned moved_ = 0;
  // Questions with a model now: nothing stops a second while the first is
  // out, and `asking` stays on until both are back.
  int asksOut_ = 0;
};

}  // namespace quillet::app
