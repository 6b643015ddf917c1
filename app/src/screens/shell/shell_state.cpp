/*
 * Carries out the shell's actions as coroutines over the Ground, the core's api and one owned
 * Workbench, and emits changed() when what it holds moves. The flows that open a session share one
 * path: refuse while opening_ is set, settle the text's language, let aFreshWorkbench raise
 * opening_ and open the session, fill the new Workbench, lower opening_, then adopt it. Failures
 * leave that path through failedToOpen, failedToRead or keptNotOpened, which lower opening_
 * themselves. Since other actions can run during a wait, the flows test opening_ and isShown()
 * again afterwards. Closing the window is a separate small state machine held in closing_.
 */
#include "screens/shell/shell_state.h"

#include "core/defects.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/sentences.h"
#include "core/session_state/failures.h"
#include "core/session_state/ground.h"
#include "core/session_state/text_languages.h"
#include "core/session_state/workbench.h"
#include "core/the_clipboard.h"
#include "widgets/language_list/the_language_of_a_new_session.h"
#include "widgets/overlay/confirm.h"
#include "widgets/the_way_back/the_reading.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// The answer of an action whose state has gone.
Task<std::optional<QString>> nothingToSay() { co_return std::nullopt; }

}  // namespace

void DisposeWorkbench::operator()(Workbench* workbench) const {
  workbench->dispose();
  // A widget of the screen being replaced may still be inside one of its
  // slots.
  workbench->deleteLater();
}

// Markdown and CSV are read as plain text. "Notes.MD" gives "md" and so txt; ".pdf" has its dot at
// 0 and counts as pdf; "README" has no dot and "report." an empty extension, so both give none. An
// extension added here must also join the list in aFileToRead, or the dialog is not asked to offer
// it.
std::optional<DocumentKind> kindOfFile(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return std::nullopt;
  const QString extension = fileName.mid(dot + 1).toLower();
  if (extension == u"txt" || extension == u"md" || extension == u"csv") return DocumentKind::txt;
  if (extension == u"docx") return DocumentKind::docx;
  if (extension == u"pdf") return DocumentKind::pdf;
  return std::nullopt;
}

ShellState::ShellState(Ground& ground, std::optional<QString> startTrouble, FileSelector files, QObject* parent)
    : QObject(parent), ground_(ground), files_(std::move(files)), startTrouble_(std::move(startTrouble)) {}

ShellState::~ShellState() {
  // Nothing of this state runs any more: the Workbench can go at once.
  if (Workbench* open = workbench_.release()) {
    open->dispose();
    delete open;
  }
}

bool ShellState::documentIsPresent() const { return workbench_ && workbench_->hasText(); }

// The order of the tests is the priority: an unfinished first run hides the vault screen, and a
// vault asked for hides the workspace. A locked vault forces its screen just while no Workbench is
// open, so an open document stays in view when the vault locks. firstRunLeft_ covers the time in
// which the home's settings still say the first run is not completed.
ShellScreen ShellState::chosenScreen() const {
  const auto& home = ground_.home();
  if (home && !home->settings().firstRunCompleted() && !firstRunLeft_) return ShellScreen::firstRun;
  if (vaultAsked_ || (!workbench_ && !ground_.vaultUnlocked())) return ShellScreen::vault;
  return ShellScreen::workspace;
}

void ShellState::showIn(QWidget* view) { view_ = view; }

ShellActions ShellState::actions() {
  const QPointer<ShellState> self(this);
  // Each action runs only while this state stands.
  auto run = [self](auto act) {
    // The arguments are taken by value, so an action that goes on as a coroutine does not hang on
    // the caller's strings. Whatever `act` returns is dropped, which is why openKept below is
    // bound by hand.
    return [self, act](auto... arguments) {
      if (self) act(*self, arguments...);
    };
  };
  ShellActions given;
  given.finishFirstRun = run([](ShellState& s, QString language, bool wantsVault) {
    s.finishFirstRun(std::move(language), wantsVault).detach();
  });
  given.leaveTheVault = run([](ShellState& s) { s.leaveTheVault().detach(); });
  given.begin = run([](ShellState& s) { s.begin().detach(); });
  given.askWithNoDocument = run([](ShellState& s, QString question) {
    s.askWithNoDocument(std::move(question)).detach();
  });
  given.openTheVault = run([](ShellState& s) { s.openTheVault(); });
  // Whether this action exists is settled when actions() is called. A screen needs a new set once
  // a document with text comes or goes, which changed() announces.
  if (documentIsPresent()) given.removeTheDocument = run([](ShellState& s) { s.removeTheDocument().detach(); });
  given.settings = run([](ShellState& s, std::optional<SettingsRoom> room) { s.toggleSettings(room); });
  given.readBack = run([](ShellState& s) { s.readBack().detach(); });
  given.fromZero = run([](ShellState& s) { s.fromZero(); });
  given.closeSettings = run([](ShellState& s) { s.closeSettings(); });
  given.openKept = [self](quint32 conversation, quint32 entry, bool isChat) {
    return self ? self->openKept(conversation, entry, isChat) : nothingToSay();
  };
  return given;
}

// Leaving screens ----------------------------------------------------------------

Task<> ShellState::finishFirstRun(QString language, bool wantsVault) {
  // The settings the screen was built with, before anything changes them.
  const std::optional<HomeSnapshot> home = ground_.home();
  // Set before the save below begins, so that chosenScreen() moves on at once and does not return
  // to the first run if the save fails.
  firstRunLeft_ = true;
  if (wantsVault) {
    askForTheVault();
  } else {
    // This alone does not promise the workspace: with no Workbench open and the vault locked,
    // chosenScreen() still answers with the vault.
    vaultAsked_ = false;
  }
  emit changed();
  if (!home) co_return;
  // The rules the screen promised: the chosen language's own pack, where the
  // core has one.
  const QList<PackRow> packs = home->packs();
  // The language doubles as a pack id. If "de" is chosen and a pack row has the id "de", that pack
  // is taken; without such a row the pack is "en", while the interface language stays "de".
  const bool itsOwn = std::any_of(packs.begin(), packs.end(), [&](const PackRow& row) { return row.id() == language; });
  const QString pack = itsOwn ? language : u"en"_s;
  const Settings chosen = withPreferences(home->settings(), {.packId = pack, .language = language, .firstRunCompleted = true});
  // A failure stays as the Ground's trouble, where the vault screen shows it.
  const std::optional<QString> said = co_await ground_.saveConfig(chosen);
  Q_UNUSED(said);
}

Task<> ShellState::leaveTheVault() {
  // The passphrase form has read the home anew by the time Back is pressed:
  // what changed is measured from when the user came to the vault.
  const std::optional<VaultState> before = vaultAsked_ ? vaultWhenAsked_ : vaultStateNow();
  vaultAsked_ = false;
  emit changed();
  co_await ground_.refresh();
  // Fetched after the wait, because the Workbench that was open before the refresh may have been
  // replaced or dropped during it.
  Workbench* open = workbench_.get();
  if (open == nullptr) co_return;
  if (vaultStateNow() != before) {
    co_await open->rescanAfterVault();
  }
}

void ShellState::openTheVault() {
  askForTheVault();
  emit changed();
}

void ShellState::askForTheVault() {
  // A second request during the same visit must not overwrite the noted state. If the vault was
  // locked at the first request and unlocked by the second, noting it again would make both ends
  // equal in leaveTheVault, and the rescan would be skipped.
  if (!vaultAsked_) vaultWhenAsked_ = vaultStateNow();
  vaultAsked_ = true;
}

std::optional<VaultState> ShellState::vaultStateNow() const {
  const auto& home = ground_.home();
  return home ? std::optional(home->vaultState()) : std::nullopt;
}

void ShellState::toggleSettings(std::optional<SettingsRoom> room) {
  // The room is stored on closing too, so after a call without a room room_ is empty, whichever
  // way the panel went.
  room_ = room;
  settingsOpen_ = !settingsOpen_;
  emit changed();
}

void ShellState::closeSettings() {
  settingsOpen_ = false;
  // Announced before the refresh, so the panel goes away without waiting for the core.
  emit changed();
  ground_.refresh().detach();
}

void ShellState::fromZero() {
  // Resetting runs DisposeWorkbench, which closes the document's session. The start-up sentence,
  // the settings panel and opening_ are left as they are.
  workbench_.reset();
  trouble_.reset();
  report_.reset();
  emit changed();
  ground_.refresh().detach();
}

// Opening sessions ------------------------------------------------------------------

Task<> ShellState::begin() {
  if (opening_) co_return;
  if (!ground_.vaultUnlocked()) {
    openTheVault();
    co_return;
  }
  const std::optional<FileToRead> file = co_await aFileToRead();
  // While the file dialog stood open another action may have begun an opening, so the flag is
  // tested again here, and once more after the language question.
  if (!file || opening_) co_return;
  const std::optional<QString> pack = co_await theLanguageOfTheTextToCome();
  if (!pack || !isShown() || opening_) co_return;
  const std::optional<QString> anyProfile;
  // From here opening_ is set, and each way out has to lower it: the failure helpers do so
  // themselves, the successful path through setOpening(false). `fresh` owns the session, so an
  // early return disposes it.
  OwnedWorkbench fresh = co_await aFreshWorkbench(anyProfile, *pack);
  if (!fresh) co_return;
  const quint32 session = fresh->session();
  const ChosenDocument bytes = co_await readAChosenDocument(file->path);
  if (!bytes) {
    co_await failedToRead(bytes.error(), *file);
    co_return;
  }
  const CallResult<DocumentView> imported = co_await api::importDocument(session, file->name, *bytes, file->kind);
  if (!imported) {
    co_await failedToOpen(imported.error(), file, bytes->size());
    co_return;
  }
  co_await fresh->readTheScanThatArrivedWithIt();
  co_await ground_.refresh();
  setOpening(false);
  // If the shell is no longer shown, `fresh` is not adopted and its destruction at the end of the
  // coroutine closes the session.
  if (isShown()) adopt(std::move(fresh), std::nullopt);
}

Task<> ShellState::askWithNoDocument(QString question) {
  // Trimming serves this test alone: a question of blanks starts nothing, any other is handed on
  // with its spaces.
  if (question.trimmed().isEmpty() || opening_) co_return;
  if (!ground_.vaultUnlocked()) {
    openTheVault();
    co_return;
  }
  const std::optional<QString> pack = co_await theLanguageOfTheTextToCome();
  if (!pack || !isShown() || opening_) co_return;
  const std::optional<QString> anyProfile;
  OwnedWorkbench fresh = co_await aFreshWorkbench(anyProfile, *pack);
  if (!fresh) co_return;
  const std::optional<QString> said = co_await fresh->setQuestion(question);
  setOpening(false);
  // Unlike a failed import, trouble with the question does not cost the new session: the Workbench
  // is adopted and the sentence goes on the strip with it.
  if (isShown()) adopt(std::move(fresh), said);
}

Task<> ShellState::removeTheDocument() {
  Workbench* old = workbench_.get();
  if (old == nullptr || opening_) co_return;
  // Question, profile and pack are copied before the first wait. `old` may be disposed while the
  // new session opens, for instance by fromZero, and is not touched after these lines.
  const QString question = old->question();
  const std::optional<QString> profile = old->profile();
  const QString pack = old->pack();
  // Profile and pack are carried over from the old Workbench, so neither the language nor the
  // vault is asked about. The old document stays open until adopt, and a refusal here leaves it in
  // place.
  OwnedWorkbench fresh = co_await aFreshWorkbench(profile, pack);
  if (!fresh) co_return;
  if (!question.trimmed().isEmpty()) {
    const std::optional<QString> said = co_await fresh->setQuestion(question);
    Q_UNUSED(said);
  } else {
    // A keep the closed document still owes stays in sight until it is made.
    co_await fresh->refresh();
  }
  co_await fresh->readTheChat();
  setOpening(false);
  if (isShown()) adopt(std::move(fresh), std::nullopt);
}

Task<std::optional<QString>> ShellState::openKept(quint32 conversation, quint32 entry, bool isChat) {
  if (opening_) co_return std::nullopt;
  if (!ground_.vaultUnlocked()) {
    openTheVault();
    co_return std::nullopt;
  }
  // The conversation is entered before the language is settled, because theLanguageOfTheTextToCome
  // looks at the session that is open at that moment.
  if (ground_.openConversation() != conversation) {
    // A refused enter leaves the conversation open before open: the entry
    // opened there would be kept there, and leave its own. It stops here.
    const std::optional<quint32> moved = co_await ground_.enterSession(conversation, std::nullopt);
    if (!moved) co_return keptNotOpened(ground_.trouble().value_or(sentences::current().unnamedTrouble()));
  }
  const std::optional<QString> pack = co_await theLanguageOfTheTextToCome();
  if (!pack || !isShown() || opening_) co_return std::nullopt;
  const std::optional<QString> anyProfile;
  OwnedWorkbench fresh = co_await aFreshWorkbench(anyProfile, *pack);
  if (!fresh) co_return std::nullopt;
  const quint32 session = fresh->session();
  const CallResult<void> opened = co_await api::openKeptDocument(conversation, entry, isChat, session);
  if (!opened) {
    // A keep still due refuses with its own failure, the workspace's trouble.
    co_await fresh->refresh();
    co_return keptNotOpened(whyTheKeptWasNotOpened(opened.error(), fresh->snapshot(), conversation));
  }
  // Scanned before it is shown: until then nothing of it can be sent, and
  // what waited when it was kept waits again.
  if (const std::optional<CallFailure> unscanned = co_await fresh->scanAsKept(!isChat)) {
    co_return keptNotOpened(sentenceOfAFailedOpening(*unscanned, std::nullopt, std::nullopt));
  }
  co_await fresh->readTheScanThatArrivedWithIt();
  setOpening(false);
  if (!isShown()) co_return std::nullopt;
  // Lowered without a signal of its own: adopt emits changed() right after, so the closed panel
  // and the new document appear together.
  settingsOpen_ = false;
  adopt(std::move(fresh), std::nullopt);
  co_return std::nullopt;
}

Task<> ShellState::readBack() {
  if (opening_) co_return;
  if (!ground_.vaultUnlocked()) {
    openTheVault();
    co_return;
  }
  const std::optional<FileToRead> file = co_await aFileToRead();
  if (!file || opening_) co_return;
  // No second document starts while this one is read.
  setOpening(true);
  const ChosenDocument bytes = co_await readAChosenDocument(file->path);
  if (!bytes) {
    co_await failedToRead(bytes.error(), *file);
    co_return;
  }
  const CallResult<ReturnedDocument> back = co_await api::readADocumentThatCameBack(*bytes, file->kind);
  if (!back) {
    co_await failedToOpen(back.error(), file, bytes->size());
    co_return;
  }
  // Lowered before the reading is shown, so the time the user spends in it does not block opening
  // a document.
  setOpening(false);
  if (!isShown()) co_return;
  sayTrouble(std::nullopt);
  const std::optional<bool> closed = co_await showTheReading(view_.data(), sentences::current(), files_, *back, file->name);
  Q_UNUSED(closed);
}

// The steps of opening ------------------------------------------------------------

Task<std::optional<FileToRead>> ShellState::aFileToRead() {
  if (!isShown()) co_return std::nullopt;
  static const QStringList extensions{u"pdf"_s, u"docx"_s, u"txt"_s, u"md"_s, u"csv"_s};
  const FileChoice choice = co_await files_.openOne(view_.data(), sentences::current().fileKindDocuments(), extensions);
  if (!isShown()) co_return std::nullopt;
  // Three outcomes are told apart: a failed dialog is said on the strip, an empty choice ends
  // quietly, and a path goes on.
  if (!choice) {
    sayTrouble(sentences::current().unnamedTrouble());
    co_return std::nullopt;
  }
  if (!*choice) co_return std::nullopt;
  const QString path = **choice;
  const QString name = QFileInfo(path).fileName();
  // The name is judged again although the dialog was given the extensions, since the FileToRead
  // returned below needs a definite kind.
  const std::optional<DocumentKind> kind = kindOfFile(name);
  if (!kind) {
    sayTrouble(sentences::current().onlyTheseKindsAreRead(messages::theirOwnWord(name)));
    co_return std::nullopt;
  }
  co_return FileToRead{path, name, *kind};
}

Task<std::optional<QString>> ShellState::theLanguageOfTheTextToCome() {
  // A Pack choice under way is the next text's from the moment the core has
  // stored it, whatever the rescan after it is doing.
  co_await ground_.packChoicesRead();
  if (std::optional<QString> pack = session_state::packForTheNextText(ground_)) co_return pack;
  if (!isShown()) co_return std::nullopt;
  // The row is copied before the question is put, so the answer is stored for the session that was
  // open when the user was asked, even if another one is open by the time it comes.
  const std::optional<ConversationRow> open = ground_.openSessionRow();
  const std::optional<QString> chosen =
      co_await askTheLanguageOfANewSession(view_.data(), sentences::current(), ground_);
  if (!isShown()) co_return std::nullopt;
  if (!chosen) {
    const AppLocalizations& said = sentences::current();
    sayTrouble(open ? said.noLanguageAndASessionIsOpen() : said.noLanguageAndNoSession());
    co_return std::nullopt;
  }
  // With no session open there is nowhere to store the choice yet; the caller passes it on to
  // openSession.
  if (!open) co_return chosen;
  const bool set = co_await ground_.setSessionPack(open->id(), *chosen);
  if (set) co_return chosen;
  if (isShown()) sayTrouble(ground_.trouble().value_or(sentences::current().unnamedTrouble()));
  co_return std::nullopt;
}

// On success opening_ stays raised, and the caller must lower it when its own steps are done. On a
// refusal failedToOpen has already lowered it and said why, so callers return on an empty result
// without another word.
Task<OwnedWorkbench> ShellState::aFreshWorkbench(std::optional<QString> profile, QString pack) {
  setOpening(true);
  const CallResult<quint32> session = co_await api::openSession(profile, pack);
  if (!session) {
    co_await failedToOpen(session.error(), std::nullopt, 0);
    co_return OwnedWorkbench();
  }
  co_return OwnedWorkbench(new Workbench(pack, profile, *session));
}

Task<> ShellState::failedToOpen(CallFailure failure, std::optional<FileToRead> file, qint64 bytes,
                                std::optional<QString> sessionName) {
  const QString sentence = sentenceOfAFailedOpening(failure, file, sessionName);
  // opening_ is still set during this wait, so no other opening starts before the report is there
  // and the sentence and its report reach the strip together.
  const std::optional<QString> report = co_await reportOfRefusal(failure, file, bytes);
  // Written directly instead of through setOpening, so that one changed() covers the flag and the
  // strip.
  opening_ = false;
  if (isShown()) {
    sayTrouble(sentence, report);
  } else {
    emit changed();
  }
}

QString ShellState::sentenceOfAFailedOpening(const CallFailure& failure, const std::optional<FileToRead>& file,
                                             const std::optional<QString>& sessionName) {
  // A session's name takes precedence over a file, and both count only when the core itself
  // answered with an ApiError. Other failures fall through to the general sentence.
  const ApiError* error = failure.apiError();
  if (error != nullptr && sessionName) return messages::humanMessageAboutASession(sentences::current(), failure, *sessionName);
  if (error != nullptr && file) return messages::refusalOfAChosenFile(sentences::current(), *error, file->kind);
  return sentenceOf("opening a document", failure);
}

QString ShellState::whyTheKeptWasNotOpened(const CallFailure& failure, const std::optional<WorkspaceSnapshot>& read,
                                           quint32 conversation) const {
  const ApiError* error = failure.apiError();
  // The refusal counts as a change not saved yet when the refreshed workspace holds the very same
  // error as its trouble. Without a snapshot, or with a different trouble, it is worded as a
  // failure to open from that conversation.
  if (error != nullptr && read && read->trouble() && *read->trouble() == *error) {
    const AppLocalizations& said = sentences::current();
    return said.troubleNotSavedYet(messages::whyItWasNotSaved(said, *error));
  }
  return sentenceOfAFailedOpening(failure, std::nullopt, ground_.nameOfSession(conversation));
}

std::optional<QString> ShellState::keptNotOpened(QString sentence) {
  opening_ = false;
  // The settings are looked at now, not when the entry was asked for: if the user closed them
  // during the waits, the sentence goes on the strip and the caller gets nothing.
  if (isShown() && !settingsOpen_) {
    sayTrouble(std::move(sentence));
    return std::nullopt;
  }
  emit changed();
  if (!isShown()) return std::nullopt;
  return sentence;
}

Task<> ShellState::failedToRead(ChosenDocumentUnread unread, FileToRead file) {
  // A refusal by the core takes the route of a failed import, so it can bring a report with it.
  // Any other reason, such as a file that could not be read, gets a sentence alone.
  if (unread.refusal) {
    co_await failedToOpen(CallFailure(std::move(*unread.refusal)), file, unread.size);
    co_return;
  }
  setOpening(false);
  if (isShown()) sayTrouble(whyItWasNotRead(sentences::current(), file.name, unread));
}

Task<std::optional<QString>> ShellState::reportOfRefusal(CallFailure failure, std::optional<FileToRead> file,
                                                         qint64 bytes) {
  const ApiError* error = failure.apiError();
  if (error == nullptr || !file || !error->is<ApiError_DocumentRefused>()) co_return std::nullopt;
  constexpr qint64 largest = std::numeric_limits<quint32>::max();
  // The size is a qint64 but the report takes 32 bits, so it is held within 0 and 4294967295. A
  // file of 5000000000 bytes is reported as 4294967295; a bare cast would wrap it round to
  // 705032704.
  const ReportSubject subject(ReportSubject_Refused(file->name, static_cast<quint32>(std::clamp<qint64>(bytes, 0, largest)),
                                                    error->as<ApiError_DocumentRefused>()->reason()));
  const CallResult<QString> report = co_await api::importReport(subject);
  co_return session_state::readQuietly(report, "reading the report of a refused document");
}

void ShellState::adopt(OwnedWorkbench fresh, std::optional<QString> trouble) {
  // Emptied before the new one moves in, so workbench() is null while the old Workbench is being
  // disposed and nothing can reach it through this state.
  workbench_.reset();
  workbench_ = std::move(fresh);
  trouble_ = std::move(trouble);
  // The report belonged to the trouble just replaced; kept, it would be offered beside a sentence
  // it has nothing to do with.
  report_.reset();
  emit changed();
}

void ShellState::setOpening(bool opening) {
  opening_ = opening;
  emit changed();
}

// Strips ---------------------------------------------------------------------------

void ShellState::sayTrouble(std::optional<QString> trouble, std::optional<QString> report) {
  trouble_ = std::move(trouble);
  // A report cannot stand without its sentence: clearing the trouble drops the report as well,
  // which is how dismissTrouble removes both.
  report_ = trouble_ ? std::move(report) : std::nullopt;
  emit changed();
}

void ShellState::dismissTrouble() { sayTrouble(std::nullopt); }

void ShellState::dismissStartTrouble() {
  startTrouble_.reset();
  emit changed();
}

void ShellState::copyReport() const {
  if (report_) the_clipboard::putOnTheClipboard(*report_);
}

QString ShellState::sentenceOf(const char* during, const CallFailure& failure) {
  return session_state::sayFailure(during, failure).sentence;
}

// Window events -------------------------------------------------------------------

Task<> ShellState::windowFocusLost() { co_await afterAWindowEvent(api::windowFocusLost()); }

Task<> ShellState::windowHidden() { co_await afterAWindowEvent(api::windowHidden()); }

Task<> ShellState::afterAWindowEvent(Pending<CallResult<void>> call) {
  const CallResult<void> told = co_await call;
  // Looked up after the core has answered, so the reveals are brought up to date in the Workbench
  // open now, not in one replaced during the call.
  Workbench* open = workbench_.get();
  if (open == nullptr) co_return;
  if (!told) {
    // Nothing is said; the panel forgets every value instead.
    open->hideEverything();
    co_return;
  }
  co_await open->syncReveals();
}

// Closing the window ------------------------------------------------------------

bool ShellState::mayTheWindowClose() {
  if (closing_ == Closing::letThrough) return true;
  if (closing_ == Closing::notAsked) {
    // Set before the coroutine starts, since closeOnceKept moves closing_ on itself and its result
    // must not be overwritten.
    closing_ = Closing::held;
    closeOnceKept().detach();
  }
  return false;
}

Task<> ShellState::closeOnceKept() {
  // A keep that failed is kept by a later step; quitting is the last one.
  const CallResult<void> kept = co_await api::keepWhatIsDue();
  if (kept) {
    closeTheWindow();
    co_return;
  }
  if (!isShown()) {
    // With no widget to ask over, the attempt is given up and the state goes back, so that a later
    // request tries the keep afresh.
    closing_ = Closing::notAsked;
    co_return;
  }
  const AppLocalizations& said = sentences::current();
  const QString why = messages::whyItWasNotSaved(said, kept.error());
  if (kept.error().apiError() == nullptr) reportDefect("keeping what is due before the window closes", kept.error());
  Confirmation asked;
  asked.key = u"quit-with-changes-not-saved"_s;
  asked.text = said.quitWithChangesNotSaved(why);
  asked.yesKey = u"quit-anyway"_s;
  asked.yesLabel = said.quitAnyway();
  asked.yesColour = QColor::fromRgba(Qc::warning);
  asked.noLabel = said.cancelDialog();
  Pending<std::optional<bool>> answer = confirm(view_.data(), said, asked);
  const std::optional<bool> quit = co_await std::move(answer);
  // A dialog that ends without an answer counts as staying. The state then returns to notAsked,
  // and the next request keeps and asks again.
  if (quit.value_or(false)) {
    closeTheWindow();
  } else {
    closing_ = Closing::notAsked;
  }
}

void ShellState::closeTheWindow() {
  // Must come before close(), which makes the window ask again: while closing_ is still held,
  // mayTheWindowClose would answer false. If the view is gone, the mark remains and the next
  // request passes.
  closing_ = Closing::letThrough;
  if (view_) view_->window()->close();
}

}  // namespace quillet::app
