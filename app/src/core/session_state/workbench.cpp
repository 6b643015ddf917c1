// The Workbench's life and its readings: the snapshot and the rescans, the
// pack and the profile, the lists read for the panels, the troubles and
// disposal. Selection and protection are in workbench_selection.cpp, the
// review and the reveals in workbench_review.cpp, the question and the chat
// in workbench_asking.cpp, the names panel in workbench_names.cpp.
#include "core/session_state/workbench.h"

#include "bridge/api.h"
#include "core/defects.h"
#include "core/messages.h"
#include "core/sentences.h"
#include "core/session_state/failures.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace quillet::app {

using session_state::readQuietly;

Workbench::Workbench(QString pack, std::optional<QString> profile, quint32 session, QObject* parent)
    : QObject(parent),
      session_(session),
      profile_(std::move(profile)),
      pack_(pack),
      namesLanguage_(std::move(pack)) {}

Workbench::~Workbench() {
  // A long document's snapshot is let go on a turn of its own.
  if (snapshot_ && QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), [gone = std::move(*snapshot_)] {});
}

// The snapshot and rescans ---------------------------------------------------

Task<> Workbench::refresh() { co_await refreshKeeping(std::nullopt); }

void Workbench::keepSnapshot(const WorkspaceSnapshot& snapshot) {
  // Replies come in the order the core finishes them: one read before the
  // snapshot already shown must not take its place.
  if (snapshot_ && snapshot.revision() < snapshot_->revision()) return;
  if (!snapshot_ || snapshot.revision() != snapshot_->revision()) mark(snapshotMoved);
  // The snapshot of a long document is tens of thousands of rows: it is let
  // go after the widgets have followed the new one, not in the same turn.
  if (snapshot_) QTimer::singleShot(0, this, [gone = std::move(*snapshot_)] {});
  snapshot_ = snapshot;
  profile_ = snapshot.profile();
  // The core may read the document with another pack than it was opened
  // with: a document opened from a kept entry takes the entry's.
  if (!snapshot.pack().isEmpty() && snapshot.pack() != pack_) {
    pack_ = snapshot.pack();
    namesLanguage_ = pack_;
  }
}

Task<> Workbench::refreshKeeping(std::optional<QString> sentence) {
  const CallResult<WorkspaceSnapshot> read = co_await api::workspaceSnapshot(session_);
  if (read) {
    keepSnapshot(*read);
    trouble_.reset();
  } else {
    keepTrouble("reading the open document", read.error());
  }
  // Put back before the notification, so that no widget shows the trouble
  // gone for a moment.
  if (sentence) trouble_ = std::move(sentence);
  notify();
}

Task<> Workbench::readTheScanThatArrivedWithIt() {
  vaultNote_.reset();
  co_await refresh();
  co_await refreshCandidates();
  co_await readWhetherItCameBack();
}

Task<> Workbench::readWhetherItCameBack() {
  const CallResult<ReturnedDocument> read = co_await api::returningDocument(session_);
  cameBack_ = readQuietly(read, "reading whether the document came back");
  notify();
}

Task<> Workbench::refreshCandidates() {
  const CallResult<QList<NameCandidate>> read = co_await api::nameCandidates(session_);
  candidates_ = readQuietly(read, "reading the name candidates").value_or(QList<NameCandidate>());
  mark(candidatesMoved);
  notify();
}

Task<std::optional<CallFailure>> Workbench::scanAsKept(bool withText) {
  keptAsItWas_ = true;
  if (!withText) co_return std::nullopt;
  const CallResult<ScanReport> scanned = co_await api::scan(session_);
  if (scanned) {
    keptAsItWas_ = scanned->waiting() == 0;
    co_return std::nullopt;
  }
  // A kept document whose text is blank has nothing to scan, as a chat.
  const ApiError* error = scanned.error().apiError();
  if (error != nullptr && error->is<ApiError_NothingToSend>()) co_return std::nullopt;
  co_return scanned.error();
}

Task<> Workbench::rescan() {
  keptAsItWas_.reset();
  busy_ = true;
  vaultNote_.reset();
  notify();
  const CallResult<ScanReport> scanned = co_await api::scan(session_);
  std::optional<QString> sentence;
  if (scanned) {
    trouble_.reset();
  } else {
    sentence = keepTrouble("rescanning the document", scanned.error()).trouble;
  }
  busy_ = false;
  co_await refreshKeeping(sentence);
  co_await refreshCandidates();
  co_await readWhetherItCameBack();
}

Task<> Workbench::rescanAfterVault() {
  co_await rescan();
  vaultNote_ = sentences::current().afterTheVaultOpened();
  notify();
}

Task<std::optional<QString>> Workbench::switchPack(QString pack) {
  if (pack == pack_) co_return std::nullopt;
  const Pending<CallResult<RescanOutcome>> switching = api::switchPack(session_, pack);
  co_return co_await switchPack(std::move(pack), switching);
}

Task<std::optional<QString>> Workbench::switchPack(QString pack, Pending<CallResult<RescanOutcome>> switching) {
  busy_ = true;
  notify();
  const CallResult<RescanOutcome> switched = co_await switching;
  std::optional<QString> sentence;
  if (switched) {
    pack_ = pack;
    namesLanguage_ = std::move(pack);
  } else {
    sentence = keepTrouble("switching the language pack", switched.error()).sentence;
  }
  busy_ = false;
  co_await rescan();
  co_return sentence;
}

Task<std::optional<QString>> Workbench::switchProfile(std::optional<QString> profile) {
  const CallResult<SwitchOutcome> switched = co_await api::switchProfile(session_, profile);
  if (!switched) co_return storeAndNotify("switching the profile", switched.error());
  trouble_.reset();
  co_await refresh();
  co_return std::nullopt;
}

// Models and the user's names --------------------------------------------------

Task<> Workbench::refreshModels() {
  const CallResult<QList<ModelDescriptor>> read = co_await api::models();
  const std::optional<QList<ModelDescriptor>> models = readQuietly(read, "reading the models");
  if (disposed_) co_return;
  models_ = models.value_or(QList<ModelDescriptor>());
  notify();
}

Task<> Workbench::refreshUserNames() {
  const CallResult<QList<UserNameRow>> names = co_await api::userNames(profile_);
  const std::optional<QList<UserNameRow>> userNames = readQuietly(names, "reading the user's names");
  const CallResult<QList<UserListRow>> lists = co_await api::userLists();
  const std::optional<QList<UserListRow>> userLists = readQuietly(lists, "reading the user's name lists");
  if (disposed_) co_return;
  userNames_ = userNames.value_or(QList<UserNameRow>());
  userLists_ = userLists.value_or(QList<UserListRow>());
  mark(userNamesMoved);
  notify();
}

Task<quint32> Workbench::listCost(QString language) {
  const CallResult<quint32> cost = co_await api::userListPlan(language);
  co_return readQuietly(cost, "reading what removing a list of names takes").value_or(0);
}

// Other -------------------------------------------------------------------------

std::optional<QString> Workbench::troubleToShow() const { return trouble_ ? trouble_ : diskTrouble(); }

std::optional<QString> Workbench::diskTrouble() const {
  if (!snapshot_ || !snapshot_->trouble()) return std::nullopt;
  return messages::troubleOnTheDisk(sentences::current(), *snapshot_->trouble());
}

Pending<CallResult<QString>> Workbench::reportText() const {
  return api::importReport(ReportSubject(ReportSubject_Imported(session_)));
}

void Workbench::dispose() {
  if (disposed_) return;
  disposed_ = true;
  withoutWaiting(api::closeSession(session_), "closing a document");
  // Closing the document ends its reveals in the core.
  takeBackFromEveryReveal();
  disconnect(this, &Workbench::changed, nullptr, nullptr);
}

// Failures ----------------------------------------------------------------------

void Workbench::withoutWaiting(Pending<CallResult<void>> call, const char* during) {
  // Tied to the application rather than to this object, so that a defect is
  // still reported once the shell has deleted it.
  call.then(QCoreApplication::instance(), [during](const CallResult<void>& done) {
    if (!done && done.error().apiError() == nullptr) reportDefect(during, done.error());
  });
}

session_state::FailureSaid Workbench::keepTrouble(const char* during, const CallFailure& failure) {
  return session_state::keepTrouble(trouble_, during, failure);
}

QString Workbench::storeAndNotify(const char* during, const CallFailure& failure) {
  QString sentence = keepTrouble(during, failure).sentence;
  notify();
  return sentence;
}

void Workbench::notify() {
  if (disposed_) return;
  const unsigned moved = std::exchange(moved_, 0);
  if (moved & snapshotMoved) emit snapshotChanged();
  if (moved & revealedMoved) emit revealedChanged();
  if (moved & candidatesMoved) emit candidatesChanged();
  if (moved & userNamesMoved) emit userNamesChanged();
  emit changed();
}

}  // namespace quillet::app
