// The Workbench's names panel: the words the core thinks may be names, and the
// user's own names and their lists. A change to them changes what the scanner
// finds, so every action reads the names and the document again afterwards.
#include "core/session_state/workbench.h"

#include "bridge/api.h"
#include "core/messages.h"
#include "core/sentences.h"
#include "core/session_state/failures.h"
#include "core/session_state/names_said.h"

#include <utility>

namespace quillet::app {

void Workbench::openNameReview() {
  openPanel_ = OpenPanel::names;
  notify();
  // Neither reading is waited for, and they may finish in either order. Until then the panel shows
  // the candidates and names already held.
  refreshCandidates().detach();
  refreshUserNames().detach();
}

void Workbench::closeNameReview() {
  // Closes only its own panel; one opened in the meantime stays.
  if (openPanel_ == OpenPanel::names) openPanel_ = OpenPanel::none;
  notify();
}

// Filters on each call and leaves candidates_ whole, so an ignored word stays out even when a
// fresh reading brings it back. The match is by word: every candidate with the same word goes.
QList<NameCandidate> Workbench::openCandidates() const {
  QList<NameCandidate> open;
  for (const NameCandidate& candidate : candidates_) {
    if (!ignored_.contains(candidate.word())) open << candidate;
  }
  return open;
}

void Workbench::ignoreCandidate(QString word) {
  ignored_.insert(std::move(word));
  // candidates_ itself has not changed, but what openCandidates() returns has, so the move is
  // marked before notifying.
  mark(candidatesMoved);
  notify();
}

void Workbench::sayAboutNames(QString sentence) {
  namesSaid_ = std::move(sentence);
  notify();
}

// Teaches one word as a name. Unlike the actions that go through aboutNames(), a failure is kept
// as trouble and not said in namesSaid_, and the document is scanned again only after a success.
Task<> Workbench::teachName(QString word, bool family) {
  busy_ = true;
  notify();
  const CallResult<quint32> taught = co_await api::teachName(word, family, session_);
  if (taught) {
    co_await rescan();
    co_await refreshUserNames();
  } else {
    keepTrouble("teaching a name", taught.error());
  }
  busy_ = false;
  // Read on both paths and after the rescan, so the list reflects the scan that already knows the
  // new name.
  co_await refreshCandidates();
}

// The shared course of the actions on the user's names. said turns a successful result into the
// panel's sentence and is not called on failure, so callers may dereference the result in it and
// change state there. during is a bare pointer used after a suspension: pass a string literal.
template <class T, class Said>
Task<std::optional<QString>> Workbench::aboutNames(Pending<CallResult<T>> call, const char* during, Said said) {
  busy_ = true;
  namesSaid_.reset();
  notify();
  const CallResult<T> done = co_await call;
  std::optional<QString> refused;
  if (done) {
    namesSaid_ = said(done);
  } else {
    // The refusal goes two ways, to the panel through namesSaid_ and to the caller as the return
    // value; an empty return means success.
    refused = session_state::sayFailure(during, done.error()).sentence;
    namesSaid_ = refused;
  }
  busy_ = false;
  // Both readings follow a refusal as well, so the panel ends up with what the core really holds.
  co_await refreshUserNames();
  // The rescan notifies last.
  co_await rescan();
  co_return refused;
}

Task<std::optional<QString>> Workbench::addUserName(QString name, bool always, UserNameKind kind) {
  // Not a coroutine: it returns the task at once and its parameters are gone before the core
  // answers, hence the lambda's own copy of name. The same holds for the captures in the methods
  // below.
  return aboutNames(api::addUserName(name, kind, always, namesLanguage_), "adding a name",
                    [name](const CallResult<quint32>&) {
                      return sentences::current().addedValueNamed(messages::theirOwnWord(name));
                    });
}

Task<std::optional<QString>> Workbench::importUserNames(QString csv, QString language, std::optional<Scope> scope) {
  return aboutNames(api::importUserNames(csv, profile_, language, scope), "importing names",
                    [this, language](const CallResult<NameImport>& imported) {
                      // Remembered only after a successful import; addUserName() then adds single
                      // names under this language.
                      namesLanguage_ = language;
                      return session_state::importSaid(*imported);
                    });
}

Task<std::optional<QString>> Workbench::forgetUserName(UserNameRow row) {
  return aboutNames(api::forgetUserName(row.id(), row.link()), "forgetting a name",
                    [name = row.name()](const CallResult<void>&) {
                      return sentences::current().forgotValueNamed(messages::theirOwnWord(name));
                    });
}

Task<std::optional<QString>> Workbench::forgetList(QString language) {
  return aboutNames(api::forgetUserList(language), "forgetting a list of names",
                    [language](const CallResult<quint32>& names) {
                      return sentences::current().forgotProfileAndItsNames(messages::theirOwnWord(language), *names);
                    });
}

Task<std::optional<QString>> Workbench::moveList(QString from, QString to) {
  return aboutNames(api::moveUserList(from, to), "moving a list of names",
                    [this, from, to](const CallResult<quint32>& names) {
                      // Keeps later additions with the list that moved: with namesLanguage_ at
                      // "de", moving "de" to "fr" makes it "fr", while "en" would stay. The upper
                      // case below is for the sentence only.
                      if (namesLanguage_ == from) namesLanguage_ = to;
                      return sentences::current().movedNamesToLanguage(*names, to.toUpper());
                    });
}

Task<std::optional<QString>> Workbench::setListEnabled(QString language, bool on) {
  return aboutNames(api::setUserListEnabled(language, on), "switching a list of names",
                    [language, on](const CallResult<void>&) {
                      const QString list = messages::theirOwnWord(language);
                      return on ? sentences::current().profileIsInUseAgain(list)
                                : sentences::current().profileIsOffNamesRemain(list);
                    });
}

}  // namespace quillet::app
