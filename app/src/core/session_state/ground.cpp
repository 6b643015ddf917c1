/*
 * Copies the core's state into members through chains of awaited calls, and answers questions from
 * those copies without calling again. A method that changes something awaits its own call first
 * and on success goes through refresh, or afterAVaultEdit for the vault, which replaces the copies
 * and emits changed. The reading steps hand a CallFailure back unsaid, and their callers turn it
 * into a sentence that names the step. Picture readings queue behind reading_, while Pack choices
 * are counted in packChoices_ so that another coroutine can wait for all of them.
 */
#include "core/session_state/ground.h"

#include "bridge/api.h"
#include "core/kind_labels.h"
#include "core/session_state/failures.h"
#include "core/session_state/session_names.h"

#include <algorithm>
#include <utility>

namespace quillet::app {

namespace {

// Text of only blanks becomes absent, and " a " becomes "a", so the core never gets an empty
// string for an optional field.
std::optional<QString> trimmedOrAbsent(const QString& text) {
  QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// The first row of that language, or null.
const LanguageRow* rowOfLanguage(const QList<LanguageRow>& rows, const QString& code) {
  // The pointer leads into `rows` itself and holds only until that list is replaced; languageName
  // and hasRules use it at once, with no wait between.
  const auto row = std::ranges::find_if(rows, [&code](const LanguageRow& r) { return r.code() == code; });
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace

Ground::Ground(QObject* parent) : QObject(parent) {}

// Reading --------------------------------------------------------------------

Task<> Ground::refresh() {
  const std::optional<CallFailure> failure = co_await readThePicture();
  // keepTrouble sets trouble_ without notifying, so changed goes out once, below, after success
  // and failure alike.
  if (failure) session_state::keepTrouble(trouble_, "refreshing the app's state", *failure);
  emit changed();
}

Task<std::optional<CallFailure>> Ground::readThePicture() {
  // One reading at a time: the core answers on several threads, so a reading
  // begun before a change could land after one begun after it and leave the
  // old picture standing, with nothing left to read it again.
  while (reading_) {
    // A copy, because the reading that ends empties reading_ while this one waits. The loop looks
    // again after waking: of two waiters on the same reading, the first to resume puts its own
    // into reading_, and the second must then wait for that one.
    const Pending<bool> earlier = *reading_;
    co_await earlier;
  }
  const Pending<bool> mine;
  reading_ = mine;
  const std::optional<CallFailure> failure = co_await readThePictureOnce();
  // Emptied before the waiters are woken, so that one resumed by complete finds no reading under
  // way instead of a finished one. A failed reading gets here too, since its failure comes back as
  // a value.
  reading_.reset();
  mine.complete(true);
  co_return failure;
}

// Each answer goes into its member as soon as it comes: when the third call fails, home_ and
// languages_ are new and vault_ is still the old one.
Task<std::optional<CallFailure>> Ground::readThePictureOnce() {
  const CallResult<HomeSnapshot> home = co_await api::homeSnapshot();
  if (!home) co_return home.error();
  home_ = *home;
  const bool unlocked = home->vaultState() == VaultState::unlocked;

  const CallResult<QList<LanguageRow>> languages = co_await api::languages();
  if (!languages) co_return languages.error();
  languages_ = *languages;

  const CallResult<VaultSnapshot> vault = co_await api::vaultSnapshot();
  if (!vault) co_return vault.error();
  vault_ = *vault;

  if (unlocked) {
    const CallResult<PrivacyRulesSnapshot> rules = co_await api::privacyRulesSnapshot();
    if (!rules) co_return rules.error();
    rules_ = *rules;
    const std::optional<CallFailure> failure = co_await readConversations();
    if (failure) co_return failure;
  } else {
    // Without this the rules and conversations read while the vault was open would stay on show
    // after a lock.
    rules_.reset();
    sessions_.clear();
    openConversation_.reset();
    keptBySession_.clear();
    turnsBySession_.clear();
    unreadBySession_.clear();
  }

  // Reached only when every step above succeeded, so an earlier return leaves the trouble for the
  // caller's keepTrouble to replace.
  rememberKinds(home->kinds());
  trouble_.reset();
  co_return std::nullopt;
}

Task<std::optional<CallFailure>> Ground::readConversations() {
  const CallResult<QList<ConversationRow>> sessions = co_await api::conversations();
  if (!sessions) co_return sessions.error();
  sessions_ = *sessions;

  const CallResult<std::optional<quint32>> open = co_await api::conversationOpen();
  if (!open) co_return open.error();
  // This and sessions_ change at once, the three maps only at the end, so for a while a listed
  // conversation may be in none of them.
  openConversation_ = *open;

  // Filled apart and put in place whole, so that a failure half-way leaves
  // the maps as they were. Each conversation is read on its own: one whose
  // file the core refuses to read hides nothing of the others.
  QMap<quint32, QList<KeptRow>> kept;
  QMap<quint32, QList<TurnRow>> turns;
  QMap<quint32, QString> unread;
  for (const ConversationRow& row : *sessions) {
    std::optional<CallFailure> refused;
    const CallResult<QList<KeptRow>> rows = co_await api::keptDocuments(row.id());
    if (!rows) {
      refused = rows.error();
    } else if (row.exchanges() >= 1 && !rows->isEmpty()) {
      const CallResult<QList<TurnRow>> turnRows = co_await api::conversationTurns(row.id(), std::nullopt);
      if (turnRows) turns.insert(row.id(), *turnRows);
      else refused = turnRows.error();
    }
    // A conversation lands in `kept` or in `unread`, never in both: when its documents come but
    // its turns are refused, the documents are left out too. One with no exchanges or nothing kept
    // needs no turns call, and has no entry in `turns`.
    if (!refused) {
      kept.insert(row.id(), *rows);
      continue;
    }
    // Anything but the core's own refusal is a defect, and fails the picture.
    if (refused->apiError() == nullptr) co_return refused;
    // This is certainly the core's own error, so no defect is reported; only the sentence is
    // taken, and trouble_ stays untouched.
    unread.insert(row.id(), session_state::sayFailureAboutASession("reading a conversation", *refused, row.name()).sentence);
  }
  keptBySession_ = std::move(kept);
  turnsBySession_ = std::move(turns);
  unreadBySession_ = std::move(unread);
  co_return std::nullopt;
}

Task<> Ground::readVault() {
  const std::optional<CallFailure> failure = co_await readTheVault();
  if (failure) session_state::keepTrouble(trouble_, "reading the vault", *failure);
  emit changed();
}

Task<std::optional<CallFailure>> Ground::readTheVault() {
  const std::optional<CallFailure> failure = co_await readWhatIsFound();
  if (failure) co_return failure;
  // The counts beside the list: an identity or a value made by a call of
  // its own is counted as soon as it is listed.
  const CallResult<VaultSnapshot> vault = co_await api::vaultSnapshot();
  if (!vault) co_return vault.error();
  // Another coroutine's picture may have landed during the wait. With revision 8 in vault_, an
  // answer of revision 7 is dropped, while 8 or 9 replaces it.
  if (!vault_ || vault->revision() >= vault_->revision()) vault_ = *vault;
  // Asked again after the waits, because home_ may have been replaced meanwhile.
  if (!vaultUnlocked()) {
    rules_.reset();
    co_return std::nullopt;
  }
  const CallResult<PrivacyRulesSnapshot> rules = co_await api::privacyRulesSnapshot();
  if (!rules) co_return rules.error();
  rules_ = *rules;
  trouble_.reset();
  co_return std::nullopt;
}

Task<std::optional<CallFailure>> Ground::readWhatIsFound() {
  // The lock state is that of the last home snapshot, so before the first picture the vault counts
  // as locked.
  if (!vaultUnlocked()) {
    found_.clear();
    co_return std::nullopt;
  }
  const CallResult<QList<EntityRow>> found = co_await api::searchVault(query_);
  if (!found) co_return found.error();
  found_ = *found;
  co_return std::nullopt;
}

Task<> Ground::searchVaultFor(QString text) {
  // Kept so that later readings, such as the one after a vault edit, repeat the same search.
  query_ = std::move(text);
  co_await readVault();
}

// Changing ------------------------------------------------------------------

Task<> Ground::afterAVaultEdit() {
  // The picture holds the privacy rules already: only the search is read again.
  std::optional<CallFailure> failure = co_await readThePicture();
  // Searched only after a picture read whole, since that brings the lock state the search depends
  // on; the first failure of the two is the one told.
  if (!failure) failure = co_await readWhatIsFound();
  if (failure) session_state::keepTrouble(trouble_, "reading the vault after an edit", *failure);
  emit changed();
}

// An absent answer means that the core saved. If the refresh after it fails, that shows only in
// trouble_, as with the other methods that change and then refresh.
Task<std::optional<QString>> Ground::saveConfig(Settings settings) {
  const CallResult<Settings> saved = co_await api::saveSettings(settings);
  if (!saved) co_return storeAndNotify("saving the settings", saved.error());
  co_await refresh();
  co_return std::nullopt;
}

Task<CallResult<void>> Ground::lockVault() {
  const CallResult<void> locked = co_await api::vaultLock();
  // Handed back unsaid: nothing is reported, kept or notified here.
  if (!locked) co_return locked;
  co_await refresh();
  co_return locked;
}

Task<std::optional<QString>> Ground::connect(QString address, QString credential, QString provider,
                                             QString model) {
  // The call is made here and awaited further down, which leaves room to drop the credential in
  // between.
  const Pending<CallResult<ProviderRow>> call = api::connectProvider(
      ProviderId(std::move(provider)), credential, trimmedOrAbsent(address), trimmedOrAbsent(model));
  // The call holds it now; this frame need not while it waits.
  credential = QString();
  const CallResult<ProviderRow> connected = co_await call;
  if (!connected) co_return session_state::sayFailure("connecting a provider", connected.error()).sentence;
  co_await refresh();
  co_return std::nullopt;
}

Task<std::optional<QString>> Ground::forget(QString provider) {
  const CallResult<ProviderRow> forgotten = co_await api::disconnectProvider(ProviderId(std::move(provider)));
  if (!forgotten) co_return session_state::sayFailure("disconnecting a provider", forgotten.error()).sentence;
  co_await refresh();
  co_return std::nullopt;
}

Task<std::optional<quint32>> Ground::beginSession(QString name, std::optional<quint32> session) {
  return namesMovedIn(api::conversationBegin(name, session), "beginning a conversation");
}

Task<std::optional<quint32>> Ground::beginSessionItNames(quint32 session) {
  const std::optional<QString> uiLanguage =
      home_ ? std::optional<QString>(home_->settings().language()) : std::nullopt;
  // Begun under a passing name, since the final one needs the id and the pack, which come only
  // with this answer.
  const CallResult<ConversationRow> begun =
      co_await api::conversationBegin(session_state::aSessionCalledIn(uiLanguage), session);
  if (!begun) {
    storeAndNotify("beginning a conversation", begun.error());
    co_return std::nullopt;
  }
  // Named for the language it is read with, which may not be the UI's.
  const CallResult<void> named =
      co_await api::conversationRename(begun->id(), session_state::nameForSession(begun->id(), begun->pack()));
  if (!named) {
    storeAndNotify("naming a conversation", named.error());
    co_return std::nullopt;
  }
  co_await refresh();
  co_return begun->namesMovedIn();
}

Task<std::optional<quint32>> Ground::enterSession(quint32 number, std::optional<quint32> bench) {
  return namesMovedIn(api::conversationEnter(number, bench), "entering a conversation", number);
}

Task<std::optional<quint32>> Ground::namesMovedIn(Pending<CallResult<ConversationRow>> call, const char* during,
                                                  std::optional<quint32> about) {
  const CallResult<ConversationRow> row = co_await call;
  if (!row) {
    // enterSession passes `about`, as its conversation is stored already; beginSession has none to
    // name yet.
    if (about) {
      storeAndNotify(session_state::sayFailureAboutASession(during, row.error(), nameOfSession(*about)));
    } else {
      storeAndNotify(during, row.error());
    }
    co_return std::nullopt;
  }
  // Refreshed before answering, so that a caller holding the count finds the new picture in place,
  // unless that reading failed.
  co_await refresh();
  co_return row->namesMovedIn();
}

Task<bool> Ground::setSessionPack(quint32 number, QString pack) {
  const CallResult<void> set = co_await api::conversationSetPack(number, pack);
  if (!set) {
    storeAndNotify("setting a conversation's language", set.error());
    co_return false;
  }
  co_await refresh();
  co_return true;
}

Task<> Ground::followPackChoice(Pending<CallResult<RescanOutcome>> switching) {
  // The first of several overlapping choices makes the Pending they share. With two, the count
  // goes 1, 2, then 1, 0 as they end, and the Pending completes at 0.
  if (packChoices_++ == 0) packChoicesRead_.emplace();
  // Refused or not, the picture then says which pack the core holds.
  const CallResult<RescanOutcome> answered = co_await switching;
  Q_UNUSED(answered);
  co_await refresh();
  // std::exchange empties the member before completing, so a choice begun by a resumed waiter
  // starts a Pending of its own.
  if (--packChoices_ == 0) std::exchange(packChoicesRead_, std::nullopt)->complete(true);
}

Task<> Ground::packChoicesRead() {
  if (!packChoicesRead_) co_return;
  // Copied because the last choice empties the member during the wait. A choice begun while others
  // are still counted prolongs this same wait.
  const Pending<bool> read = *packChoicesRead_;
  co_await read;
}

Task<> Ground::renameSession(quint32 number, QString name) {
  const CallResult<void> renamed = co_await api::conversationRename(number, name);
  if (!renamed) {
    storeAndNotify("renaming a conversation", renamed.error());
    co_return;
  }
  co_await refresh();
}

Task<std::optional<QString>> Ground::forgetSession(quint32 number) {
  const CallResult<QString> forgotten = co_await api::conversationForget(number);
  if (!forgotten) {
    storeAndNotify("forgetting a conversation", forgotten.error());
    co_return std::nullopt;
  }
  co_await refresh();
  // The name comes from the core's answer, not from sessions_, which the refresh has just
  // replaced.
  co_return *forgotten;
}

Task<std::optional<QString>> Ground::renameKept(quint32 number, quint32 entry, bool isChat, QString name) {
  const CallResult<void> renamed = co_await api::renameKeptDocument(number, entry, isChat, name);
  if (!renamed) co_return session_state::sayFailure("renaming a kept document", renamed.error()).sentence;
  co_await refresh();
  co_return std::nullopt;
}

// Failures -------------------------------------------------------------------

QString Ground::storeAndNotify(const char* during, const CallFailure& failure) {
  return storeAndNotify(session_state::sayFailure(during, failure));
}

QString Ground::storeAndNotify(session_state::FailureSaid said) {
  // A defect carries no trouble, so the earlier one stays; changed is emitted and the sentence
  // returned all the same.
  if (said.trouble) trouble_ = std::move(said.trouble);
  emit changed();
  return said.sentence;
}

void Ground::sayTrouble(const QString& sentence) {
  // Replaces the trouble unconditionally, as a finished sentence leaves no failure to judge.
  trouble_ = sentence;
  emit changed();
}

// Readings -------------------------------------------------------------------

bool Ground::vaultUnlocked() const { return home_ && home_->vaultState() == VaultState::unlocked; }

// False while locked although no conversation is open then either, for the locked picture empties
// openConversation_ too.
bool Ground::aSessionWouldBeBorn() const { return vaultUnlocked() && !openConversation_; }

std::optional<ConversationRow> Ground::rowOfSession(quint32 number) const {
  const auto row = std::ranges::find_if(sessions_, [number](const ConversationRow& r) { return r.id() == number; });
  if (row == sessions_.end()) return std::nullopt;
  // A copy, which stays good when a refresh replaces sessions_.
  return *row;
}

QString Ground::nameOfSession(quint32 number) const {
  const std::optional<ConversationRow> row = rowOfSession(number);
  return row ? row->name() : QString::number(number);
}

std::optional<ConversationRow> Ground::openSessionRow() const {
  // None open, and one open without a row in sessions_, both give nothing.
  if (!openConversation_) return std::nullopt;
  return rowOfSession(*openConversation_);
}

QString Ground::nameOfKind(Kind kind) const {
  if (home_) {
    for (const KindRow& row : home_->kinds()) {
      if (row.kind() == kind) return row.name();
    }
  }
  // Covers the time before the first picture as well as a kind that has no row.
  return QStringLiteral("\u2026");
}

QString Ground::languageName(const QString& code) const {
  const LanguageRow* row = rowOfLanguage(languages_, code);
  // A code "xx" without a row reads "XX", so there is a name to show before the languages are
  // read.
  return row ? row->name() : code.toUpper();
}

bool Ground::hasRules(const QString& code) const {
  const LanguageRow* row = rowOfLanguage(languages_, code);
  // An unknown code counts as having no rules, as does every code while languages_ is empty.
  return row && row->hasRules();
}

}  // namespace quillet::app
