// Ground: what the app knows of everything outside the open document — the
// home, vault and privacy-rules snapshots, the languages, the stored
// conversations with their kept documents and turns, the last vault search —
// and the last app-wide trouble sentence. Exactly one exists for the life of
// the UI; screens read it and rebuild when it says `changed`.
//
// It never patches its copies: after every change it reads the whole picture
// again (refresh). Every method waits for the core on the UI thread as a
// coroutine of this object, so a Ground deleted while it waits is never
// resumed. Only the core's own error becomes a sentence (read from the
// current catalogue when it is made); any other failed call is a defect,
// written to standard error and never shown as the user's trouble.
#pragma once

#include "bridge/api_error.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "core/session_state/failures.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace quillet::app {

class Ground : public QObject {
  Q_OBJECT

public:
  explicit Ground(QObject* parent = nullptr);

  // What was last read; each is replaced whole, never edited in place.
  const std::optional<HomeSnapshot>& home() const { return home_; }
  const std::optional<VaultSnapshot>& vault() const { return vault_; }
  // Present only while the vault is unlocked.
  const std::optional<PrivacyRulesSnapshot>& rules() const { return rules_; }
  // The last app-wide error sentence.
  const std::optional<QString>& trouble() const { return trouble_; }
  const QList<LanguageRow>& languages() const { return languages_; }
  // Empty while the vault is not unlocked.
  const QList<ConversationRow>& sessions() const { return sessions_; }
  const QMap<quint32, QList<KeptRow>>& keptBySession() const { return keptBySession_; }
  // Only for conversations with exchanges and kept documents.
  const QMap<quint32, QList<TurnRow>>& turnsBySession() const { return turnsBySession_; }
  // The conversations whose kept documents or turns the core refused to
  // read, with the sentence why; nothing of theirs is in the two maps above.
  const QMap<quint32, QString>& unreadBySession() const { return unreadBySession_; }
  const std::optional<quint32>& openConversation() const { return openConversation_; }
  const QList<EntityRow>& found() const { return found_; }
  const QString& query() const { return query_; }

  // Reads the whole picture again. What was read before a failure stays,
  // the rest keeps its old value and the failure's sentence becomes the
  // trouble; a success clears the trouble. Notifies once, at the end. A
  // conversation the core refuses to read (its file damaged, say) is no
  // failure of the picture: it is listed with why, the others whole.
  Task<> refresh();
  // Reads the vault's counts; searches the vault for the query and reads
  // its rules while it is unlocked, otherwise empties both. Notifies at the
  // end.
  Task<> readVault();
  Task<> searchVaultFor(QString text);

  // A change of the vault: `edit` is the core's call that makes it (its
  // value, if any, is not read). Then refresh and readVault. Absent on
  // success, else the sentence, also kept as the trouble.
  template <class T>
  Task<std::optional<QString>> vaultEdit(Pending<CallResult<T>> edit);
  // Saves the settings whole, then refreshes. Absent on success, else the
  // sentence, also kept as the trouble.
  Task<std::optional<QString>> saveConfig(Settings settings);
  // Locks the vault, then refreshes; a failure is the caller's to handle.
  Task<CallResult<void>> lockVault();

  // Connects a provider; the address and the model are trimmed and sent
  // absent when blank, the credential as given. Absent on success, else the
  // sentence, which is neither kept nor notified.
  Task<std::optional<QString>> connect(QString address, QString credential, QString provider,
                                       QString model);
  // Disconnects a provider and forgets its credential; as connect.
  Task<std::optional<QString>> forget(QString provider);

  // The conversation methods refresh after the change. On the core's error
  // they keep its sentence as the trouble and notify.
  //
  // Begins a conversation, with the open document `session` when given;
  // the names of that document that moved into it.
  Task<std::optional<quint32>> beginSession(QString name, std::optional<quint32> session);
  // Begins one under the word for a session in the UI language, then names
  // it for the language it is read with and its number ("Sitzung 3").
  Task<std::optional<quint32>> beginSessionItNames(quint32 session);
  Task<std::optional<quint32>> enterSession(quint32 number, std::optional<quint32> bench);
  Task<bool> setSessionPack(quint32 number, QString pack);
  // A Pack choice the core is answering (`switching`), which stores the
  // pack as the open conversation's before it rescans the document: the
  // picture is read again once the answer has come, whatever became of the
  // document meanwhile. The next text waits for that (packChoicesRead).
  Task<> followPackChoice(Pending<CallResult<RescanOutcome>> switching);
  // Ends once every Pack choice under way has been read.
  Task<> packChoicesRead();
  Task<> renameSession(quint32 number, QString name);
  // The forgotten conversation's name.
  Task<std::optional<QString>> forgetSession(quint32 number);
  // Renames a kept document or chat; as connect, the sentence is only
  // returned.
  Task<std::optional<QString>> renameKept(quint32 number, quint32 entry, bool isChat, QString name);

  // A sentence a screen made of a failed call of its own becomes the
  // trouble, and the screens are told.
  void sayTrouble(const QString& sentence);
  // A failed call that a screen made beside these methods and that concerns
  // the whole app: kept as the trouble (or reported, as ever), and notified.
  void sayTrouble(const char* during, const CallFailure& failure) { storeAndNotify(during, failure); }

  // Readings of what was last read; no call, no notification.
  bool vaultUnlocked() const;
  // The next thing that leaves would begin a conversation.
  bool aSessionWouldBeBorn() const;
  std::optional<ConversationRow> rowOfSession(quint32 number) const;
  std::optional<ConversationRow> openSessionRow() const;
  // The name of a stored conversation as sentences give it: its row's, or
  // its number while no row of it was read.
  QString nameOfSession(quint32 number) const;
  // The home snapshot's name of the kind; "…" without one.
  QString nameOfKind(Kind kind) const;
  // The language's name; the code in upper case when no row has it.
  QString languageName(const QString& code) const;
  bool hasRules(const QString& code) const;

signals:
  void changed();

private:
  // The steps of refresh and readVault: the first failure, or none.
  Task<std::optional<CallFailure>> readThePicture();
  Task<std::optional<CallFailure>> readThePictureOnce();
  Task<std::optional<CallFailure>> readConversations();
  Task<std::optional<CallFailure>> readTheVault();
  // The entities that match the query; none while the vault is locked.
  Task<std::optional<CallFailure>> readWhatIsFound();
  Task<> afterAVaultEdit();
  // Begun or entered by `call`: the names that moved into the conversation.
  // A failure about the stored conversation `about` is said as its own.
  Task<std::optional<quint32>> namesMovedIn(Pending<CallResult<ConversationRow>> call, const char* during,
                                            std::optional<quint32> about = std::nullopt);

  // The core's error becomes the trouble (any other failure is reported),
  // then notifies; the sentence a caller may hand back.
  QString storeAndNotify(const char* during, const CallFailure& failure);
  QString storeAndNotify(session_state::FailureSaid said);

  std::optional<HomeSnapshot> home_;
  std::optional<VaultSnapshot> vault_;
  std::optional<PrivacyRulesSnapshot> rules_;
  std::optional<QString> trouble_;
  QList<LanguageRow> languages_;
  QList<ConversationRow> sessions_;
  QMap<quint32, QList<KeptRow>> keptBySession_;
  QMap<quint32, QList<TurnRow>> turnsBySession_;
  QMap<quint32, QString> unreadBySession_;
  std::optional<quint32> openConversation_;
  QList<EntityRow> found_;
  QString query_;
  // The picture's reading under way, which the next one waits for.
  std::optional<Pending<bool>> reading_;
  // Pack choices whose reading is still to come, and what ends with the last.
  int packChoices_ = 0;
  std::optional<Pending<bool>> packChoicesRead_;
};

template <class T>
Task<std::optional<QString>> Ground::vaultEdit(Pending<CallResult<T>> edit) {
  const CallResult<T> done = co_await edit;
  if (!done) co_return storeAndNotify("a vault edit", done.error());
  co_await afterAVaultEdit();
  co_return std::nullopt;
}

}  // namespace quillet::app
