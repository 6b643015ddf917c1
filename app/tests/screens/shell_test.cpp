// The shell on the real core: the screen it chooses, the documents it opens
// and reads back through the file question and the language question, what
// a refused or unread file leaves (the old document, a strip, the report to
// copy, no session left open), a conversation that cannot be entered, the
// progress line while a document is opened, the settings panel, the click
// beside it and the way back to it from a workspace built behind it, the
// window's events and its close, held until what is due is kept, a kept
// document shown only once its conversation was entered and its scan on
// opening has ended, a document removed with its question and chat kept,
// a chat ended that starts from zero, and the keys left in the settings by a
// document read behind them until they close.
#include "screens/shell/q_shell.h"
#include "screens/shell/shell_state.h"

#include "came_back_support.h"
#include "controls_support.h"
#include "keyboard_support.h"
#include "refused_documents_support.h"
#include "core/messages.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "support/a_pipe_without_a_writer.h"
#include "support/damaged_files.h"
#include "support/file_reads.h"
#include "support/held_import.h"
#include "support/held_reply.h"
#include "support/real_core.h"
#include "support/shell_window.h"
#include "widgets/bits/copy_report_button.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "screens/top_bar/top_bar.h"
#include "screens/vault/vault_screen.h"
#include "screens/workspace_bands/line_band.h"
#include "screens/workspace_bands/scan_band.h"
#include "screens/workspace/columns.h"
#include "screens/workspace/workspace_screen.h"
#include "widgets/document_text/original_text.h"
#include "widgets/document_text/safe_text.h"
#include "widgets/the_way_back/the_reading.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

const QString kPassphrase = u"a passphrase of some length"_s;
const QString kLetter = u"Dear Anna Schneider,\nplease pay the rent to DE89 3704 0044 0532 0130 00 by Friday.\n"_s;
// A bill to a woman in Riyadh: her name, her address, a tax number, a
// customer number and an e-mail address, and the same in German.
const QString kArabicLetter =
    u"السيدة ليلى حداد المحترمة،\n"
    u"شارع الملك فهد 12، الرياض 12345\n"
    u"الرقم الضريبي: 300123456700003\n"
    u"رقم العميل: 458812\n"
    u"للتواصل: laila.haddad@example.com\n"_s;
// A letter to a landlady, with a tenant's name and a telephone number.
const QString kMietbrief =
    u"Sehr geehrte Frau Weber,\n\n"
    u"wie am Telefon besprochen, schicke ich Ihnen die Unterlagen zum Mietvertrag.\n"
    u"Katharina Vogel hat den Vertrag bereits unterschrieben und bringt Ihnen\n"
    u"morgen die Schlüssel. Bei Fragen erreichen Sie mich unter 030 1234567.\n"
    u"Die Übergabe mit Katharina Vogel ist am Freitag.\n\n"
    u"Mit freundlichen Grüßen\nJonas Hartmann\n"_s;
const QString kSwedishLetter =
    u"Hej Lars Öberg,\n\ntack för ditt brev. Ring mig gärna på 08-123 456 78.\n\n"
    u"Med vänliga hälsningar\nKarin Lindqvist\n"_s;
const QString kGermanLetter =
    u"Sehr geehrte Frau Laila Haddad,\n"
    u"Königstraße 12, 10115 Berlin\n"
    u"Steuernummer: 21/815/08150\n"
    u"Kundennummer: 458812\n"
    u"Rückfragen an laila.haddad@example.com\n"_s;

// The shell in a window of its own, and its controls, shown or not.
struct AShell : testing::ShellWindow {
  template <class T>
  T* find(const QString& key) const {
    return window.findChild<T*>(key);
  }
  // The visible control of that key, once there is one.
  QWidget* waitFor(const QString& key) const {
    QWidget* found = nullptr;
    [[maybe_unused]] const bool came = QTest::qWaitFor(
        [&] {
          found = find<QWidget>(key);
          return found != nullptr && found->isVisible();
        },
        testing::coreWaitMs);
    return found;
  }
};

template <class T>
bool ended(Task<T>& task) {
  return QTest::qWaitFor([&] { return task.isDone(); }, testing::coreWaitMs);
}

bool refreshed(Ground& ground) {
  auto refresh = ground.refresh();
  return ended(refresh);
}

QString aFile(const QString& folder, const QString& name, const QByteArray& contents) {
  const QString path = folder + u"/"_s + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) return {};
  return path;
}

// The shown control of that key inside `inside`: a screen just left may
// still hold a hidden one of the same key until it goes.
QWidget* shownIn(const QWidget* inside, const QString& key) {
  if (inside == nullptr) return nullptr;
  for (QWidget* found : inside->findChildren<QWidget*>(key)) {
    if (found->isVisible()) return found;
  }
  return nullptr;
}

// The entry of that pack in the top bar's Pack menu, or null.
QAction* packEntry(const QWidget& window, const QString& code) {
  auto* bar = qobject_cast<TopBar*>(shownIn(&window, u"top-bar"_s));
  if (bar == nullptr) return nullptr;
  for (QAction* entry : bar->packMenu()->actions()) {
    if (entry->data().toString() == code) return entry;
  }
  return nullptr;
}

// Holds the Pack switch before the core until the test sends it, and its
// answer until the test lets it through; holds the answer to the first
// rescan asked for.
class HoldsThePackSwitch : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable testing::HeldCall<RescanOutcome> switching;
  mutable testing::HeldReply<ScanReport> rescan;

  Pending<CallResult<RescanOutcome>> qCoreApiSwitchPack(quint32 session, const QString& pack) const override {
    return switching.hold([this, session, pack] { return ForwardingBridgeApi::qCoreApiSwitchPack(session, pack); });
  }
  Pending<CallResult<ScanReport>> qCoreApiScan(quint32 session) const override {
    auto fromCore = ForwardingBridgeApi::qCoreApiScan(session);
    if (rescan.asked()) return fromCore;
    return rescan.hold(fromCore);
  }
};

// Holds the core's answer to the first keep of what is due until the test
// lets it through; hands every later one on.
class HoldsTheKeep : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable testing::HeldReply<void> keep;

  Pending<CallResult<void>> qCoreApiKeepWhatIsDue() const override {
    if (keep.asked()) return ForwardingBridgeApi::qCoreApiKeepWhatIsDue();
    return keep.hold(ForwardingBridgeApi::qCoreApiKeepWhatIsDue());
  }
};

// Refuses every scan, or holds the core's answer to it until the test lets
// it through.
class HoldsOrRefusesTheScan : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  bool refuse = false;
  mutable testing::HeldReply<ScanReport> scan;

  Pending<CallResult<ScanReport>> qCoreApiScan(quint32 session) const override {
    if (refuse) return failedAtOnce<ScanReport>(CallFailure(refusal()));
    return scan.hold(ForwardingBridgeApi::qCoreApiScan(session));
  }
  static ApiError refusal() { return ApiError(ApiError_StorageRefused(u"The disk is full."_s)); }
};

// Refuses the opening of a kept entry as a session file the core cannot
// read, while `refuse` holds; counts every opening asked for.
class RefusesTheOpening : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  bool refuse = true;
  mutable int asked = 0;

  Pending<CallResult<void>> qCoreApiOpenKeptDocument(quint32 conversation, quint32 entry, bool chat,
                                                     quint32 session) const override {
    ++asked;
    if (refuse) return failedAtOnce<void>(CallFailure(ApiError(ApiError_VaultAuthenticationFailed())));
    return ForwardingBridgeApi::qCoreApiOpenKeptDocument(conversation, entry, chat, session);
  }
};

// The clicks and keys of the dialog asking for the language of the text.
void answerTheLanguage(AShell& shell, const std::optional<QString>& code) {
  QWidget* button = shell.waitFor(code ? u"new-session-language-"_s + *code : u"not-now"_s);
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

  testing::RealCore core_;

  // A vault for the test, the first run over, read by the shell's Ground.
  bool anUnlockedVault(testing::ShellWindow& shell) {
    const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
    if (!created || !*created) return false;
    const auto home = testing::awaited(api::homeSnapshot());
    if (!home || !*home) return false;
    const auto saved =
        testing::awaited(api::saveSettings(withPreferences((*home)->settings(), {.firstRunCompleted = true})));
    return saved && *saved && refreshed(shell.ground);
  }

  // Opens `name` through the way in, answering the language question with
  // English when it is asked.
  bool opened(AShell& shell, const QString& name, const QByteArray& contents) {
    shell.answers << aFile(core_.folder(), name, contents);
    auto begun = shell.state.begin();
    if (shell.ground.aSessionWouldBeBorn()) answerTheLanguage(shell, u"en"_s);
    return ended(begun) && shell.state.workbench() != nullptr;
  }

  // The letter read in session `first` and kept in a new conversation,
  // "Miete", which keeps nothing else.
  struct KeptLetter {
    quint32 first = 0;
    quint32 conversation = 0;
    std::optional<KeptRow> kept;
  };
  void aKeptLetter(KeptLetter& letter) {
    AWAIT_VALUE(first, api::openSession(std::nullopt, u"de"_s));
    AWAIT_VALUE(row, api::conversationBegin(u"Miete"_s, first));
    AWAIT_DONE(api::importDocument(first, u"letter-de.txt"_s, kMietbrief.toUtf8(), DocumentKind::txt));
    AWAIT_VALUE(kept, api::keptDocuments(row.id()));
    QCOMPARE(kept.size(), 1);
    letter = {first, row.id(), kept.front()};
  }

  // A conversation, its letter kept in session `first`, whose next entry is
  // refused: a turn in its open chat, so that its first entry of a run
  // writes its file to open a new chat, which cannot be written; another
  // conversation, `openBefore`, open before it in the program's next run.
  void anEnterThatWillBeRefused(quint32 first, quint32 conversation, std::optional<quint32>& openBefore) {
    AWAIT_VALUE(asked, api::setQuestion(first, u"Wann ist die Miete fällig?"_s));
    Q_UNUSED(asked);
    AWAIT_VALUE(handle, api::buildTheQuestionAlone(first));
    AWAIT_VALUE(answer, api::ingestAnswer(handle, u"Am Freitag."_s));
    Q_UNUSED(answer);
    AWAIT_DONE(api::closeSession(first));
    AWAIT_VALUE(empty, api::openSession(std::nullopt, u"de"_s));
    AWAIT_VALUE(other, api::conversationBegin(u"Andere"_s, empty));
    AWAIT_DONE(api::closeSession(empty));
    AWAIT_DONE(api::vaultLock());
    AWAIT_DONE(api::setDataDir(core_.dataDir()));
    AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(kPassphrase));
    Q_UNUSED(unlocked);
    AWAIT_VALUE(entered, api::conversationEnter(other.id(), std::nullopt));
    Q_UNUSED(entered);
    openBefore = other.id();
    QVERIFY(testing::aFolderWhereTheKeepWrites(core_.dataDir(), conversation));
  }

 private slots:
  void initTestCase() { QVERIFY(core_.start()); }
  void init() { QVERIFY(core_.beginTest()); }
  void cleanup() { QVERIFY(core_.endTest()); }

  void theKindOfAFileIsItsLastExtension() {
    struct Case {
      QString name;
      std::optional<DocumentKind> kind;
    };
    const std::vector<Case> cases{
        {u"letter.txt"_s, DocumentKind::txt},      {u"Notes.MD"_s, DocumentKind::txt},
        {u"rows.Csv"_s, DocumentKind::txt},        {u"lease.docx"_s, DocumentKind::docx},
        {u"scan.PDF"_s, DocumentKind::pdf},        {u"x.rtf"_s, std::nullopt},
        {u"archive.pdf.zip"_s, std::nullopt},      {u"README"_s, std::nullopt},
        {u"old.doc"_s, std::nullopt},              {u"two.dots.txt"_s, DocumentKind::txt},
    };
    for (const Case& c : cases) QVERIFY2(kindOfFile(c.name) == c.kind, qPrintable(c.name));
  }

  // The road through the real window: a first run that asks for a vault, the
  // vault made, a text added through the file question, its two columns with
  // their marks, a waiting word answered in the review panel, and the vault
  // locked from the top bar.
  void theRoadThroughTheRealWindow() {
    AShell shell;
    QVERIFY(refreshed(shell.ground));
    QCOMPARE(shell.view->shownScreen(), ShellScreen::firstRun);
    QTest::mouseClick(shell.waitFor(u"first-run-language-en"_s), Qt::LeftButton);
    QTest::mouseClick(shell.waitFor(u"first-run-start"_s), Qt::LeftButton);
    QTest::mouseClick(shell.waitFor(u"first-run-create-vault"_s), Qt::LeftButton);
    QTRY_COMPARE(shell.view->shownScreen(), ShellScreen::vault);
    for (const QString& key : {u"passphrase-first"_s, u"passphrase-second"_s}) {
      auto* field = qobject_cast<QLineEdit*>(shell.waitFor(key));
      QVERIFY2(field, qPrintable(key));
      QTest::keyClicks(field, kPassphrase);
    }
    QTest::mouseClick(shell.waitFor(u"passphrase-go"_s), Qt::LeftButton);
    AWAIT_VERIFY(shell.ground.vaultUnlocked());
    QTest::mouseClick(shell.waitFor(u"vault-back"_s), Qt::LeftButton);
    QTRY_COMPARE(shell.view->shownScreen(), ShellScreen::workspace);
    QVERIFY(shell.waitFor(u"three-parts-empty"_s));

    shell.answers << aFile(core_.folder(), u"letter.txt"_s, kLetter.toUtf8());
    QTest::mouseClick(shell.waitFor(u"the-way-in-add"_s), Qt::LeftButton);
    answerTheLanguage(shell, u"en"_s);
    AWAIT_VERIFY(shell.state.documentIsPresent());
    QCOMPARE(shell.asked, 1);
    auto* screen = shell.find<WorkspaceScreen>(u"workspace-screen"_s);
    QVERIFY(screen && screen->columns());
    QCOMPARE(shell.find<QLabel>(u"top-bar-name"_s)->text(), u"letter.txt"_s);
    OriginalText& original = *screen->columns()->originalText();
    QTRY_VERIFY(original.isVisible() && original.text().contains(u"Anna Schneider"_s));
    const auto looks = [&original](TextMark::Look look) {
      return std::count_if(original.marks().begin(), original.marks().end(),
                           [look](const TextMark& mark) { return mark.look == look; });
    };
    QVERIFY(looks(TextMark::Look::suggested) > 0);

    // The walk opens the review panel; its first row is answered there.
    QTest::mouseClick(shell.waitFor(u"acts-review"_s), Qt::LeftButton);
    QTRY_VERIFY(screen->sidePanel() && screen->sidePanel()->objectName() == u"review-panel"_s);
    Workbench& open = *shell.state.workbench();
    const qsizetype waiting = open.suggested().size();
    QVERIFY(waiting > 0);
    QWidget* protect = screen->sidePanel()->findChild<QWidget*>(u"review-protect"_s);
    QVERIFY(protect && protect->isVisible());
    QTest::mouseClick(protect, Qt::LeftButton);
    AWAIT_COMPARE(open.suggested().size(), waiting - 1);
    QTRY_VERIFY(looks(TextMark::Look::protectedOtherwise) + looks(TextMark::Look::protectedFromTheVault) > 0);
    // Once nothing waits, the Safe column shows what would leave.
    for (const Finding& left : open.suggested()) {
      auto answered = open.answer(left.id(), FindingAnswer::protect);
      QVERIFY(ended(answered));
    }
    SafeText& safe = *screen->columns()->safeText();
    QTRY_VERIFY(safe.isVisible() && !safe.text().isEmpty());
    QVERIFY(!safe.text().contains(u"Anna Schneider"_s));
    QVERIFY(!safe.text().contains(u"DE89 3704"_s));
    // The Safe footer's choice opens the send sheet over the window.
    QTest::mouseClick(shell.waitFor(u"safe-footer-choose"_s), Qt::LeftButton);
    AWAIT_VERIFY(shell.find<QWidget>(u"send-sheet"_s) && shell.find<QWidget>(u"send-sheet"_s)->isVisible());
    QTest::keyClick(shell.find<QWidget>(u"send-sheet"_s), Qt::Key_Escape);
    QTRY_VERIFY(!shell.find<QWidget>(u"send-sheet"_s) || !shell.find<QWidget>(u"send-sheet"_s)->isVisible());

    // The vault fact's menu locks the vault in the core.
    auto* bar = shell.find<TopBar>(u"top-bar"_s);
    QTest::mouseClick(shell.waitFor(u"vault-fact"_s), Qt::LeftButton);
    QTRY_VERIFY(bar->vaultMenu()->isVisible());
    QCOMPARE(bar->vaultMenu()->actions().at(1)->data().toString(), u"lock"_s);
    bar->vaultMenu()->actions().at(1)->trigger();
    bar->vaultMenu()->hide();
    AWAIT_VERIFY(!shell.ground.vaultUnlocked());
    AWAIT_VALUE(home, api::homeSnapshot());
    QCOMPARE(home.vaultState(), VaultState::locked);
  }

  // A vault made again where an earlier vault's conversations still lie (its
  // passphrase forgotten, vault.qv gone): the letter opened through the
  // window is read and kept, in a conversation numbered past the old ones,
  // whose files stay as they were.
  void aVaultMadeAgainBesideOldConversationsKeepsTheNextDocument() {
    const QString sessions = core_.dataDir() + u"/sessions"_s;
    QVERIFY(QDir().mkpath(sessions));
    const QStringList old{aFile(sessions, u"1.qs"_s, "an earlier vault's"),
                          aFile(sessions, u"2.qs"_s, "an earlier vault's too")};
    QVERIFY(!old.contains(QString()));
    AShell shell;
    QVERIFY(anUnlockedVault(shell));

    QVERIFY(opened(shell, u"letter.txt"_s, kLetter.toUtf8()));
    AWAIT_VERIFY(shell.state.documentIsPresent());
    QCOMPARE(shell.state.trouble(), std::nullopt);
    QVERIFY(shell.state.workbench()->snapshot());
    QVERIFY(!shell.state.workbench()->snapshot()->trouble().has_value());
    AWAIT_VALUE(open, api::conversationOpen());
    QCOMPARE(open, std::optional<quint32>(3));
    AWAIT_VALUE(kept, api::keptDocuments(3));
    QCOMPARE(kept.size(), 1);
    const auto contents = [](const QString& path) {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QCOMPARE(contents(old.at(0)), QByteArray("an earlier vault's"));
    QCOMPARE(contents(old.at(1)), QByteArray("an earlier vault's too"));
  }

  // A conversation whose file was damaged since the program last read it is
  // refused when it is entered from the sessions room, which says why, and
  // the one open before stays open: the next document opens, and is kept
  // there.
  void aConversationThatCannotBeEnteredLeavesTheWayToTheNextDocument() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    AWAIT_VALUE(lease, api::conversationBegin(u"Lease"_s, std::nullopt));
    AWAIT_VALUE(rent, api::conversationBegin(u"Rent"_s, std::nullopt));
    // As in the program's next run, where no conversation has been entered
    // yet and entering one reads its file.
    AWAIT_DONE(api::vaultLock());
    AWAIT_DONE(api::setDataDir(core_.dataDir()));
    AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(kPassphrase));
    Q_UNUSED(unlocked);
    AWAIT_VALUE(entered, api::conversationEnter(lease.id(), std::nullopt));
    Q_UNUSED(entered);
    QVERIFY(!aFile(core_.dataDir() + u"/sessions"_s, QString::number(rent.id()) + u".qs"_s, "damaged").isEmpty());
    QVERIFY(refreshed(shell.ground));

    shell.state.toggleSettings(SettingsRoom::sessions);
    QWidget* row = shell.waitFor(u"session-row-"_s + QString::number(rent.id()));
    QVERIFY(row);
    auto* enter = row->findChild<QAbstractButton*>(u"session-enter"_s);
    QVERIFY(enter);
    QTest::mouseClick(enter, Qt::LeftButton);
    AWAIT_VERIFY(shell.ground.trouble().has_value());
    // Said where it was asked for.
    auto* said = qobject_cast<Trouble*>(shell.waitFor(u"sessions-trouble"_s));
    QVERIFY(said);
    QCOMPARE(said->text(), *shell.ground.trouble());
    AWAIT_VALUE(open, api::conversationOpen());
    QCOMPARE(open, std::optional<quint32>(lease.id()));
    shell.state.toggleSettings(std::nullopt);
    QVERIFY(!shell.state.settingsOpen());

    // The conversation has no language yet: the question comes first.
    shell.answers << aFile(core_.folder(), u"letter.txt"_s, kLetter.toUtf8());
    auto begin = shell.state.begin();
    answerTheLanguage(shell, u"en"_s);
    QVERIFY(ended(begin));
    QVERIFY(shell.state.workbench());
    AWAIT_VERIFY(shell.state.documentIsPresent());
    QCOMPARE(shell.state.trouble(), std::nullopt);
    QVERIFY(shell.state.workbench()->snapshot());
    QVERIFY(!shell.state.workbench()->snapshot()->trouble().has_value());
    AWAIT_VALUE(keptThere, api::keptDocuments(lease.id()));
    QCOMPARE(keptThere.size(), 1);
  }

  void theScreenFollowsTheHomeAndTheState() {
    AShell shell;
    // Nothing read yet: no first run, no workspace.
    QCOMPARE(shell.view->shownScreen(), ShellScreen::vault);
    QVERIFY(shell.find<QWidget>(u"vault-screen"_s));
    QVERIFY(refreshed(shell.ground));
    QCOMPARE(shell.view->shownScreen(), ShellScreen::firstRun);
    QVERIFY(shell.find<QWidget>(u"first-run"_s));

    QVERIFY(anUnlockedVault(shell));
    QCOMPARE(shell.view->shownScreen(), ShellScreen::workspace);
    QVERIFY(shell.find<WorkspaceScreen>(u"workspace-screen"_s));
    shell.state.openTheVault();
    QCOMPARE(shell.view->shownScreen(), ShellScreen::vault);
    auto back = shell.state.leaveTheVault();
    QVERIFY(ended(back));
    QCOMPARE(shell.view->shownScreen(), ShellScreen::workspace);
    QVERIFY2(quillet::testing::controlsBreakingTheRule(shell.window).isEmpty(),
             qPrintable(quillet::testing::controlsBreakingTheRule(shell.window).join(u"\n"_s)));
  }

  // Back from the vault rescans the open document only when the vault
  // changed state on the way, unlocked there by its own form; the scan band
  // then says so.
  void backFromTheVaultRescansWhenItsStateChanged() {
    struct Case {
      const char* name;
      bool lockedFirst;
      bool rescanned;
    };
    const std::vector<Case> cases{
        {"unlocked in the vault screen", true, true},
        {"nothing changed", false, false},
    };
    for (const Case& c : cases) {
      QVERIFY2(core_.endTest() && core_.beginTest(), c.name);
      AShell shell;
      QVERIFY2(anUnlockedVault(shell), c.name);
      QVERIFY2(opened(shell, u"letter.txt"_s, kLetter.toUtf8()), c.name);
      QVERIFY2(!shell.state.workbench()->suggested().isEmpty(), c.name);
      if (c.lockedFirst) {
        AWAIT_DONE(api::vaultLock());
        QVERIFY2(refreshed(shell.ground) && !shell.ground.vaultUnlocked(), c.name);
      }
      shell.state.openTheVault();
      QCOMPARE(shell.view->shownScreen(), ShellScreen::vault);
      if (c.lockedFirst) {
        QTRY_VERIFY2(shownIn(shell.view->screen(), u"passphrase-first"_s), c.name);
        auto* field = qobject_cast<QLineEdit*>(shownIn(shell.view->screen(), u"passphrase-first"_s));
        QTest::keyClicks(field, kPassphrase);
        QTest::keyClick(field, Qt::Key_Return);
        AWAIT_VERIFY2(shownIn(shell.view->screen(), u"vault-search"_s), c.name);
      }
      core_.forgetSent();
      const QString note = sentences::current().lastScanNote(sentences::current().afterTheVaultOpened());
      const auto headline = [&shell] {
        return qobject_cast<QLabel*>(shownIn(shell.view->screen(), u"scan-band-headline"_s));
      };
      if (c.rescanned) {
        QTest::mouseClick(shownIn(shell.view->screen(), u"vault-back"_s), Qt::LeftButton);
        QTRY_COMPARE(shell.view->shownScreen(), ShellScreen::workspace);
        QTRY_VERIFY2(headline(), c.name);
        AWAIT_COMPARE(headline()->text(), note);
        QVERIFY2(core_.sent().contains(u"scan"_s), c.name);
      } else {
        // What the Back link runs, awaited to its end.
        auto back = shell.state.leaveTheVault();
        QVERIFY2(ended(back), c.name);
        QCOMPARE(shell.view->shownScreen(), ShellScreen::workspace);
        QVERIFY2(!core_.sent().contains(u"scan"_s), qPrintable(core_.sent().join(u", "_s)));
        QVERIFY2(!shell.state.workbench()->vaultNote(), c.name);
        QVERIFY2(headline() && headline()->text() != note, c.name);
      }
    }
  }

  // While a document is open the vault screen's door opens its profile
  // switcher: a profile switched to, another made through its form and
  // taken by the session, then listed among the filter's chips once the
  // switcher closed. Without a document there is no door.
  void theVaultScreenOpensTheSessionsProfile() {
    struct Case {
      const char* name;
      bool document;
    };
    const std::vector<Case> cases{{"a document open", true}, {"no document", false}};
    for (const Case& c : cases) {
      QVERIFY2(core_.endTest() && core_.beginTest(), c.name);
      AShell shell;
      QVERIFY2(anUnlockedVault(shell), c.name);
      AWAIT_VALUE(profile, api::createProfile(u"Nordstern"_s, std::nullopt));
      QVERIFY2(refreshed(shell.ground), c.name);
      if (c.document) QVERIFY2(opened(shell, u"letter.txt"_s, kLetter.toUtf8()), c.name);
      shell.state.openTheVault();
      QVERIFY2(qobject_cast<VaultScreen*>(shell.view->screen()), c.name);
      AWAIT_VERIFY2(shownIn(shell.view->screen(), u"filter-"_s + profile), c.name);
      QWidget* door = shownIn(shell.view->screen(), u"profile-door"_s);
      if (!c.document) {
        QVERIFY2(!door, c.name);
        QVERIFY2(shownIn(shell.view->screen(), u"new-profile"_s), c.name);
        continue;
      }
      QVERIFY2(door, c.name);
      Workbench& open = *shell.state.workbench();
      QVERIFY2(!open.profile(), c.name);
      QTest::mouseClick(door, Qt::LeftButton);
      QVERIFY2(shell.waitFor(u"profile-switcher"_s), c.name);
      QTest::mouseClick(shell.waitFor(u"profile-row-"_s + profile + u"-switch"_s), Qt::LeftButton);
      AWAIT_VERIFY2(open.profile() == profile, c.name);

      QTest::mouseClick(shell.waitFor(u"profile-create"_s), Qt::LeftButton);
      auto* name = qobject_cast<QLineEdit*>(shell.waitFor(u"profile-name"_s));
      QVERIFY2(name, c.name);
      QTest::keyClicks(name, u"Berg and Sons"_s);
      QTest::mouseClick(shell.waitFor(u"create-it"_s), Qt::LeftButton);
      AWAIT_VERIFY2(open.profile() && *open.profile() != profile, c.name);
      const QString made = *open.profile();
      AWAIT_VALUE(read, api::workspaceSnapshot(open.session()));
      QVERIFY2(read.profile() == made, c.name);

      QTest::mouseClick(shell.waitFor(u"profile-done"_s), Qt::LeftButton);
      QTRY_VERIFY2(!shownIn(&shell.window, u"profile-switcher"_s), c.name);
      AWAIT_VERIFY2(shownIn(shell.view->screen(), u"filter-"_s + made), c.name);
      QCOMPARE(shell.view->shownScreen(), ShellScreen::vault);
    }
  }

  void aFileOfAnotherKindIsNotRead() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    core_.forgetSent();
    shell.answers << core_.folder() + u"/x.rtf"_s;
    auto begun = shell.state.begin();
    QVERIFY(ended(begun));
    const QString said = sentences::current().onlyTheseKindsAreRead(messages::theirOwnWord(u"x.rtf"_s));
    QCOMPARE(shell.state.trouble(), said);
    QVERIFY(!shell.state.report());
    QVERIFY(!core_.sent().contains(u"openSession"_s));
    QVERIFY(!shell.state.workbench());
    auto* strip = shell.find<Trouble>(u"shell-trouble"_s);
    QVERIFY(strip && strip->isVisible());
    QCOMPARE(strip->text(), said);
    QVERIFY(!strip->reportButton());
    // A click puts it away.
    QTest::mouseClick(strip, Qt::LeftButton);
    QVERIFY(!shell.state.trouble());
    QTRY_VERIFY(!shell.find<Trouble>(u"shell-trouble"_s));
  }

  void aRefusedDocumentLeavesTheOpenOneAndOffersItsReport() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    QVERIFY(opened(shell, u"letter.txt"_s, kLetter.toUtf8()));
    Workbench* before = shell.state.workbench();
    auto asked = before->setQuestion(u"When is the rent due?"_s);
    QVERIFY(ended(asked));
    const QString documentBefore = before->snapshot()->document().text();

    core_.forgetSent();
    QVERIFY(opened(shell, u"scan.pdf"_s, testing::anImageOnlyPdf()));
    QCOMPARE(shell.state.workbench(), before);
    QCOMPARE(before->question(), u"When is the rent due?"_s);
    QCOMPARE(before->snapshot()->document().text(), documentBefore);
    QVERIFY(!shell.state.opening());
    // The attempt's session was closed; the open one was not.
    QTRY_COMPARE(core_.sent().count(u"closeSession"_s), 1);
    QVERIFY(core_.sent().contains(u"importReport"_s));

    QVERIFY(shell.state.trouble());
    QVERIFY(shell.state.report());
    QVERIFY(!shell.state.report()->isEmpty());
    auto* strip = shell.find<Trouble>(u"shell-trouble"_s);
    QVERIFY(strip && strip->isVisible());
    QCOMPARE(strip->text(), *shell.state.trouble());
    QVERIFY(strip->reportButton());

    QGuiApplication::clipboard()->setText(u"what was there before"_s);
    QStringList held;
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [&held] { held << QGuiApplication::clipboard()->text(); });
    QTest::mouseClick(strip->reportButton(), Qt::LeftButton);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    QCOMPARE(held, (QStringList{QString(), *shell.state.report()}));
    // Copying is not putting the strip away.
    QVERIFY(shell.state.trouble());
  }

  // A file over the core's limit is refused from the size the file system
  // gives: the watch of the kernel's access events for it sees no byte of it
  // read, and the core is never handed its bytes, yet the strip says what the
  // core says of such bytes and offers the import report.
  void aFileOverTheLimitIsRefusedWithoutAByteOfItRead() {
    struct Case {
      const char* name;
      QString file;
      bool readBack;
    };
    const Case cases[] = {
        {"added as a document", u"export.txt"_s, false},
        {"read back as a protected PDF", u"export-protected.pdf"_s, true},
    };
    for (const Case& c : cases) {
      AShell shell;
      QVERIFY2(anUnlockedVault(shell) || refreshed(shell.ground), c.name);
      const QString path = core_.folder() + u"/"_s + c.file;
      QFile sparse(path);
      QVERIFY2(sparse.open(QIODevice::WriteOnly) && sparse.resize(50'000'000), c.name);
      sparse.close();
      const testing::FileReads reads(path);
      QVERIFY2(reads.watching(), c.name);
      core_.forgetSent();

      shell.answers << path;
      auto action = c.readBack ? shell.state.readBack() : shell.state.begin();
      if (!c.readBack && shell.ground.aSessionWouldBeBorn()) answerTheLanguage(shell, u"en"_s);
      QVERIFY2(ended(action), c.name);

      QCOMPARE(shell.state.trouble(),
               std::optional(u"This file is about 48 MiB, and Quillet opens documents up to 25 MiB."_s));
      QVERIFY2(shell.state.report() && !shell.state.report()->isEmpty(), c.name);
      QVERIFY2(!reads.anyByteWasRead(), c.name);
      QVERIFY2(!core_.sent().contains(u"importDocument"_s), c.name);
      QVERIFY2(!core_.sent().contains(u"readADocumentThatCameBack"_s), c.name);
      QVERIFY2(!shell.state.opening(), c.name);
      QVERIFY2(!shell.state.workbench(), c.name);
    }
  }

  // A file the user chose but that cannot be read is named, with the
  // system's reason kept left to right and the window's own reason in the
  // window's language, in English and in Arabic: a folder
  // that carries a text's name cannot be opened, and the process's own
  // memory opens but gives no byte at its start; both hold for root too. A
  // file of mode 000 only for a user who is not root, whom nothing refuses.
  void aFileThatCannotBeReadIsNamed() {
    struct Case {
      const char* name;
      QString file;
      QString reason;  // the system's, or none when the window says it
      bool rootReadsIt;
    };
    // Beside the core's folder, which the core reads itself.
    const QTemporaryDir files;
    QVERIFY(files.isValid());
    const QString folder = files.path();
    const std::vector<Case> cases{
        {"a folder", u"letter.txt"_s, QString(), false},
        {"bytes that cannot be read", u"memory.txt"_s, u"input/output error"_s, false},
        {"a file of mode 000", u"locked.txt"_s, u"permission denied"_s, true},
    };
    QVERIFY(QDir(folder).mkdir(u"letter.txt"_s));
    QVERIFY(QFile::link(u"/proc/self/mem"_s, folder + u"/memory.txt"_s));
    const QString locked = aFile(folder, u"locked.txt"_s, "Dear Anna,\n");
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));

    struct Language {
      QString code;
      QString sentence;  // {1} the isolated name, {2} the isolated reason
    };
    const Language languages[] = {
        {u"en"_s, u"Quillet could not read «%1» — %2."_s},
        {u"ar"_s, u"لم يتمكّن Quillet من قراءة «%1» — %2."_s},
    };
    // Whatever happens, the sentences are English again afterwards.
    const auto english = qScopeGuard([] { sentences::theSentencesAreNow(QLocale(QLocale::English)); });
    for (const Language& language : languages) {
      sentences::theSentencesAreNow(QLocale(language.code));
      AShell shell;
      // The second language finds the vault the first one made.
      QVERIFY(anUnlockedVault(shell) || refreshed(shell.ground));
      QVERIFY(opened(shell, u"rent.txt"_s, kLetter.toUtf8()));
      Workbench* before = shell.state.workbench();
      for (const Case& c : cases) {
        const QString what = language.code + u": "_s + QString::fromUtf8(c.name);
        if (c.rootReadsIt && ::geteuid() == 0) {
          qInfo("%s: not tried, since root reads a file of mode 000", qPrintable(what));
          continue;
        }
        core_.forgetSent();
        shell.answers << folder + u"/"_s + c.file;
        auto begun = shell.state.begin();
        if (shell.ground.aSessionWouldBeBorn()) answerTheLanguage(shell, u"en"_s);
        QVERIFY2(ended(begun), qPrintable(what));
        // The window's own reason in its language; the system's left to right.
        const QString reason = c.reason.isEmpty() ? whatItIs(sentences::current(), NotARegularFile::folder)
                                                  : u"\u2066"_s + c.reason + u"\u2069"_s;
        const QString said = language.sentence.arg(u"\u2068"_s + c.file + u"\u2069"_s, reason);
        QVERIFY2(shell.state.trouble() == said, qPrintable(what + u" → "_s + shell.state.trouble().value_or(u"none"_s)));
        // The strip of this attempt, not one an earlier attempt left going.
        const auto strip = [&shell] { return qobject_cast<Trouble*>(shownIn(&shell.window, u"shell-trouble"_s)); };
        QTRY_VERIFY2(strip() && strip()->text() == said, qPrintable(what));
        QVERIFY2(!strip()->reportButton(), qPrintable(what));
        // Nothing reached the core, and the open document stays.
        QVERIFY2(!core_.sent().contains(u"importDocument"_s), qPrintable(what));
        QVERIFY2(shell.state.workbench() == before, qPrintable(what));
        QVERIFY2(!shell.state.opening(), qPrintable(what));
      }
    }
  }

  // A named pipe chosen as a letter: opening it to read would wait, on the
  // UI thread once, for a program to write to it. It is refused as not a
  // regular file without ever being opened, and the open document stays.
  void aNamedPipeIsRefusedWithoutBeingOpened() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    QVERIFY(opened(shell, u"rent.txt"_s, kLetter.toUtf8()));
    Workbench* before = shell.state.workbench();
    const testing::APipeWithoutAWriter pipe(core_.folder() + u"/letter.txt"_s);
    QVERIFY(pipe.made());
    core_.forgetSent();

    shell.answers << pipe.path();
    auto begun = shell.state.begin();
    if (shell.ground.aSessionWouldBeBorn()) answerTheLanguage(shell, u"en"_s);
    QVERIFY(ended(begun));

    QCOMPARE(shell.state.trouble(),
             std::optional(u"Quillet could not read «\u2068letter.txt\u2069» — "
                           u"it is a named pipe, not a regular file."_s));
    QVERIFY(!pipe.aReaderOpenedIt());
    QVERIFY(!core_.sent().contains(u"importDocument"_s));
    QCOMPARE(shell.state.workbench(), before);
    QVERIFY(!shell.state.opening());
  }

  // The shell leaves a plain text's length to the core, which reads 4 MiB
  // of text less a byte-order mark before it and blank lines after it: such
  // a text opens. A longer one is refused, and the sentence says it is longer
  // than Quillet reads, not that anything was unpacked.
  void aPlainTextIsRefusedOnlyWhereTheCoreRefusesIt() {
    constexpr qsizetype kText = 4 * 1024 * 1024;
    const QByteArray text = QByteArray("The rent is due on Friday.\n").repeated(kText / 27 + 1).left(kText);
    struct Case {
      const char* name;
      QByteArray bytes;
      bool read;
    };
    const Case cases[] = {
        {"4 MiB after a byte-order mark", "\xEF\xBB\xBF" + text, true},
        {"4 MiB, then blank lines", text + QByteArray("\n\n").repeated(4096), true},
        {"5 MiB", QByteArray(5 * 1024 * 1024, 'a'), false},
    };
    for (const Case& c : cases) {
      QVERIFY2(core_.endTest() && core_.beginTest(), c.name);
      AShell shell;
      QVERIFY2(anUnlockedVault(shell), c.name);
      shell.answers << aFile(core_.folder(), u"export.txt"_s, c.bytes);
      auto begun = shell.state.begin();
      if (shell.ground.aSessionWouldBeBorn()) answerTheLanguage(shell, u"en"_s);
      QVERIFY2(ended(begun), c.name);
      QVERIFY2(!shell.state.opening(), c.name);
      if (c.read) {
        const QString said = shell.state.trouble().value_or(u"not opened"_s);
        QVERIFY2(shell.state.documentIsPresent(), qPrintable(u"%1: %2"_s.arg(QLatin1StringView(c.name), said)));
        QVERIFY2(!shell.state.trouble(), c.name);
        continue;
      }
      QVERIFY2(!shell.state.workbench(), c.name);
      QCOMPARE(shell.state.trouble(),
               std::optional(u"This text is more than 4 MiB — longer than Quillet reads in one document, "
                             u"so none of it was imported."_s));
      QVERIFY2(shell.state.report() && !shell.state.report()->isEmpty(), c.name);
    }
  }

  void withoutALanguageNothingIsRead() {
    struct Case {
      const char* name;
      bool conversationOpen;
      QString said;
    };
    const std::vector<Case> cases{
        {"no conversation", false, sentences::current().noLanguageAndNoSession()},
        {"a conversation without a language", true, sentences::current().noLanguageAndASessionIsOpen()},
    };
    for (const Case& c : cases) {
      QVERIFY2(core_.endTest() && core_.beginTest(), c.name);
      AShell shell;
      QVERIFY2(anUnlockedVault(shell), c.name);
      if (c.conversationOpen) {
        AWAIT_VALUE(begun, api::conversationBegin(u"Lease"_s, std::nullopt));
        QVERIFY2(!begun.pack(), c.name);
        QVERIFY2(refreshed(shell.ground), c.name);
      }
      core_.forgetSent();
      shell.answers << aFile(core_.folder(), u"letter.txt"_s, kLetter.toUtf8());
      auto begin = shell.state.begin();
      answerTheLanguage(shell, std::nullopt);
      QVERIFY2(ended(begin), c.name);
      QVERIFY2(shell.state.trouble() == c.said, c.name);
      QVERIFY2(!core_.sent().contains(u"openSession"_s), c.name);
      QVERIFY2(!core_.sent().contains(u"importDocument"_s), c.name);
      QVERIFY2(!shell.state.workbench(), c.name);
    }
  }

  void anOpenConversationIsGivenItsLanguageBeforeTheImport() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    AWAIT_VALUE(begun, api::conversationBegin(u"Lease"_s, std::nullopt));
    QVERIFY(refreshed(shell.ground));
    core_.forgetSent();
    shell.answers << aFile(core_.folder(), u"letter.txt"_s, kLetter.toUtf8());
    auto begin = shell.state.begin();
    answerTheLanguage(shell, u"de"_s);
    QVERIFY(ended(begin));
    const QStringList sent = core_.sent();
    QVERIFY(sent.contains(u"conversationSetPack"_s));
    QVERIFY(sent.indexOf(u"conversationSetPack"_s) < sent.indexOf(u"importDocument"_s));
    QVERIFY(shell.state.workbench());
    QCOMPARE(shell.state.workbench()->pack(), u"de"_s);
    QCOMPARE(shell.ground.rowOfSession(begun.id())->pack(), u"de"_s);
  }

  // In a German conversation an Arabic letter is read with the German pack,
  // as asked; the scan band says in one sentence that German does not read
  // its script and where to choose another language. A German letter in the
  // same conversation opens without it, and with no second question.
  void aTextInAScriptTheSessionDoesNotReadIsSaidSo() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    AWAIT_VALUE(begun, api::conversationBegin(u"Rechnung"_s, std::nullopt));
    QVERIFY(refreshed(shell.ground));
    const QString sentence = sentences::current().scriptNotRead(u"\u2068Deutsch\u2069"_s);
    // The note standing in the shown scan band, or none.
    const auto theNote = [&shell]() -> QLabel* {
      QWidget* band = shownIn(&shell.window, u"scan-band"_s);
      auto* note = band != nullptr ? band->findChild<QLabel*>(u"script-not-read"_s) : nullptr;
      return note != nullptr && note->isVisible() ? note : nullptr;
    };

    shell.answers << aFile(core_.folder(), u"rechnung-ar.txt"_s, kArabicLetter.toUtf8());
    auto arabic = shell.state.begin();
    answerTheLanguage(shell, u"de"_s);
    QVERIFY(ended(arabic));
    QVERIFY(shell.state.workbench());
    QCOMPARE(shell.state.workbench()->pack(), u"de"_s);
    QTRY_VERIFY(theNote());
    QCOMPARE(theNote()->text(), sentence);
    // Read all the same, the pack unchanged.
    QCOMPARE(shell.ground.rowOfSession(begun.id())->pack(), u"de"_s);

    core_.forgetSent();
    shell.answers << aFile(core_.folder(), u"rechnung.txt"_s, kGermanLetter.toUtf8());
    auto german = shell.state.begin();
    QVERIFY(ended(german));
    QVERIFY(!shownIn(&shell.window, u"new-session-language-de"_s));
    QVERIFY(!core_.sent().contains(u"conversationSetPack"_s));
    QCOMPARE(shell.state.workbench()->pack(), u"de"_s);
    QTRY_VERIFY(shell.state.workbench()->snapshot() &&
                shell.state.workbench()->snapshot()->document().text() == kGermanLetter);
    // The workspace of the German letter is the one shown.
    QTRY_VERIFY(qobject_cast<QLabel*>(shownIn(&shell.window, u"top-bar-name"_s)) &&
                qobject_cast<QLabel*>(shownIn(&shell.window, u"top-bar-name"_s))->text() == u"rechnung.txt"_s);
    QVERIFY(shownIn(&shell.window, u"scan-band"_s));
    QVERIFY(!theNote());

    // Read with Arabic through the PACK fact, the Arabic letter is read by
    // its own language and nothing is said.
    shell.answers << aFile(core_.folder(), u"rechnung-ar-2.txt"_s, kArabicLetter.toUtf8());
    auto again = shell.state.begin();
    QVERIFY(ended(again));
    QTRY_VERIFY(theNote());
    auto switched = shell.state.workbench()->switchPack(u"ar"_s);
    QVERIFY(ended(switched));
    QTRY_VERIFY(!theNote());
  }

  // With a conversation open, a Pack choice in the top bar is the language
  // of the very next document opened in it, not of the one after.
  void aPackChoiceReadsTheNextDocumentOpened() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    QVERIFY(opened(shell, u"letter.txt"_s, kLetter.toUtf8()));
    const std::optional<quint32> conversation = shell.ground.openConversation();
    QVERIFY(conversation);
    QCOMPARE(shell.ground.rowOfSession(*conversation)->pack(), u"en"_s);

    QAction* german = packEntry(shell.window, u"de"_s);
    QVERIFY(german);
    Workbench* first = shell.state.workbench();
    german->trigger();
    AWAIT_CHANGE(first->pack(), u"en"_s, u"de"_s);
    // The ground knows it before the next document is chosen.
    AWAIT_CHANGE(shell.ground.rowOfSession(*conversation)->pack(), std::optional(u"en"_s), std::optional(u"de"_s));

    core_.forgetSent();
    shell.answers << aFile(core_.folder(), u"rechnung.txt"_s, kGermanLetter.toUtf8());
    auto next = shell.state.begin();
    QVERIFY(ended(next));
    QVERIFY(!shownIn(&shell.window, u"new-session-language-de"_s));
    QVERIFY(shell.state.workbench() != first);
    QCOMPARE(shell.state.workbench()->pack(), u"de"_s);
  }

  // A Pack choice is the next document's pack from the moment the core has
  // stored it, whatever the rescan after it is doing: a document opened
  // while the choice is on its way waits for it, and one opened after the
  // chosen document was closed, before the core's answer was heard, takes
  // it too. The switch is held before the core until every reading of the
  // app-wide state begun ahead of it has ended, so that such a reading can
  // only have read the old pack; the rescan's answer is held throughout.
  void aPackChoiceUnderWayIsTheNextDocumentsPack() {
    struct Case {
      const char* name;
      bool closedMeanwhile;
    };
    const Case cases[] = {
        {"opened while the choice is on its way", false},
        {"opened after the chosen document was closed", true},
    };
    for (const Case& c : cases) {
      QVERIFY2(core_.endTest() && core_.beginTest(), c.name);
      AShell shell;
      QVERIFY2(anUnlockedVault(shell), c.name);
      QVERIFY2(opened(shell, u"letter.txt"_s, kLetter.toUtf8()), c.name);
      const std::optional<quint32> conversation = shell.ground.openConversation();
      QVERIFY2(conversation, c.name);
      QVERIFY2(shell.ground.rowOfSession(*conversation)->pack() == u"en"_s, c.name);
      const QString german = aFile(core_.folder(), u"rechnung.txt"_s, kGermanLetter.toUtf8());
      auto& front = core_.putInFront<HoldsThePackSwitch>();
      QAction* entry = packEntry(shell.window, u"de"_s);
      QVERIFY2(entry, c.name);
      const QPointer<Workbench> chosenFor = shell.state.workbench();
      entry->trigger();
      QVERIFY2(front.switching.asked(), c.name);
      // A reading of the app-wide state begun before the switch reaches the
      // core ends before it does (the readings keep their order).
      auto settled = shell.ground.refresh();
      AWAIT_TASK(settled);

      std::optional<Task<>> next;
      if (!c.closedMeanwhile) {
        shell.answers << german;
        next.emplace(shell.state.begin());
      }
      front.switching.send();
      AWAIT_VERIFY2(front.switching.answered(), c.name);
      if (c.closedMeanwhile) {
        auto removed = shell.state.removeTheDocument();
        QVERIFY2(ended(removed), c.name);
        AWAIT_VERIFY2(chosenFor.isNull(), c.name);
      }
      front.switching.letThrough();
      if (c.closedMeanwhile) {
        shell.answers << german;
        next.emplace(shell.state.begin());
      } else {
        QVERIFY2(front.rescan.asked() && !front.rescan.answered(), c.name);
      }
      QVERIFY2(ended(*next), c.name);
      QVERIFY2(shell.state.workbench() && shell.state.workbench() != chosenFor.data(), c.name);
      QVERIFY2(!shownIn(&shell.window, u"new-session-language-de"_s), c.name);

      AWAIT_VALUE(rows, api::conversations());
      const auto row = std::ranges::find_if(rows, [&](const ConversationRow& r) { return r.id() == *conversation; });
      QVERIFY2(row != rows.end(), c.name);
      const QString newPack = shell.state.workbench()->pack();
      const QString corePack = row->pack().value_or(u"none"_s);
      QVERIFY2(newPack == u"de"_s && corePack == u"de"_s,
               qPrintable(u"%1: new workbench pack %2, the core's conversation pack %3"_s.arg(
                   QLatin1StringView(c.name), newPack, corePack)));
      if (front.rescan.asked() && !front.rescan.answered()) AWAIT_VERIFY2(front.rescan.answered(), c.name);
      if (front.rescan.asked()) front.rescan.letThrough();
    }
  }

  // After a value is protected from Find, the sentence of what was done
  // stands whole in its band under the text: the footer is not scrolled
  // to a control the focus fell on, which cut the sentence in half against
  // the text's last line. The focus stays in the box.
  void whatProtectingFromFindSaysStandsWhole() {
    AShell shell;
    // A window small enough that the footer scrolls, and the acts under the
    // text stand past its view.
    shell.window.resize(900, 620);
    shell.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    QVERIFY(anUnlockedVault(shell));
    QString letter = kLetter;
    for (int i = 0; i < 40; ++i) letter += u"The garden gate is painted green.\n"_s;
    QVERIFY(opened(shell, u"letter.txt"_s, letter.toUtf8()));
    auto* field = qobject_cast<QLineEdit*>(shell.waitFor(u"find-field"_s));
    QVERIFY(field);
    const auto* acts = shownIn(&shell.window, u"acts-bar"_s);
    auto* footer = qobject_cast<QScrollArea*>(shownIn(&shell.window, u"workspace-original-pane-footer"_s));
    QVERIFY(acts && footer && footer->widget()->isAncestorOf(acts));
    QVERIFY2(acts->mapTo(footer->widget(), QPoint(0, acts->height())).y() > footer->viewport()->height(),
             "the acts stand within the footer's view: the focus on them would not scroll it");
    // A second sentence takes the place of the first.
    for (const QString& word : {u"Friday"_s, u"garden"_s}) {
      field->selectAll();
      QTest::keyClicks(field, word);
      QTest::keyClick(field, Qt::Key_Return);
      QWidget* protect = shell.waitFor(u"find-protect"_s);
      QVERIFY(protect);
      QTest::mouseClick(protect, Qt::LeftButton);
      const auto said = [&shell] { return qobject_cast<Said*>(shownIn(&shell.window, u"said-band"_s)); };
      QTRY_VERIFY_WITH_TIMEOUT(said() && said()->text().contains(u"CUSTOM"_s) && !shownIn(&shell.window, u"find-protect"_s),
                               testing::coreWaitMs);
      QCoreApplication::processEvents();
      QVERIFY(footer == shownIn(&shell.window, u"workspace-original-pane-footer"_s));
      const QRect band(said()->mapTo(footer->viewport(), QPoint()), said()->size());
      QVERIFY2(footer->viewport()->rect().contains(band),
               qPrintable(u"%1: the band stands at %2 to %3 in a footer of %4"_s.arg(word)
                              .arg(band.top()).arg(band.bottom()).arg(footer->viewport()->height())));
    }
    QWidget* box = shownIn(&shell.window, u"find-in-document"_s);
    QVERIFY(box && box->isAncestorOf(QApplication::focusWidget()));
  }

  void whileADocumentIsOpenedNoSecondOneStarts() {
    // Holds the import's answer until the test lets it through.
    class HoldsTheImport : public ForwardingBridgeApi {
     public:
      using ForwardingBridgeApi::ForwardingBridgeApi;
      std::shared_ptr<std::function<void()>> letGo = std::make_shared<std::function<void()>>();

      Pending<CallResult<DocumentView>> qCoreApiImportDocument(quint32 session, const QString& name,
                                                               const QByteArray& contents,
                                                               DocumentKind kind) const override {
        Pending<CallResult<DocumentView>> held;
        const auto real = ForwardingBridgeApi::qCoreApiImportDocument(session, name, contents, kind);
        *letGo = [real, held] {
          real.then(QCoreApplication::instance(), [held](const CallResult<DocumentView>& reply) { held.complete(reply); });
        };
        return held;
      }
    };
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    auto& front = core_.putInFront<HoldsTheImport>();
    shell.answers << aFile(core_.folder(), u"letter.txt"_s, kLetter.toUtf8());
    auto begin = shell.state.begin();
    answerTheLanguage(shell, u"en"_s);
    AWAIT_VERIFY(*front.letGo);

    QVERIFY(shell.state.opening());
    QWidget* line = shell.find<QWidget>(u"the-way-in-scanning"_s);
    QVERIFY(line && line->isVisible());
    QVERIFY(!shell.find<QButton>(u"the-way-in-add"_s)->isEnabled());
    auto second = shell.state.begin();
    QVERIFY(second.isDone());
    QCOMPARE(shell.asked, 1);

    (*front.letGo)();
    QVERIFY(ended(begin));
    QVERIFY(!shell.state.opening());
    QVERIFY(shell.state.workbench());
    QVERIFY(shell.state.documentIsPresent());
    QVERIFY(!shell.find<QWidget>(u"the-way-in-scanning"_s)->isVisible());
    QCOMPARE(shell.find<QLabel>(u"top-bar-name"_s)->text(), u"letter.txt"_s);
  }

  // A document whose reading ends while the settings stand does not take
  // the keys out of them: they stay on the control they were on (the room
  // built again around it) by no other on the way, and go straight to the
  // document's text once the settings close.
  void aDocumentReadBehindTheSettingsLeavesThemTheKeys() {
    testing::AWindow shell;
    QVERIFY(anUnlockedVault(shell));
    auto& front = core_.putInFront<testing::HoldsTheImport>();
    shell.answers << aFile(core_.folder(), u"letter.txt"_s, kLetter.toUtf8());
    auto begin = shell.state.begin();
    QVERIFY(testing::enterOn(shell, u"new-session-language-en"_s));
    AWAIT_VERIFY(front.import.asked());
    shell.state.toggleSettings(SettingsRoom::sessions);
    QVERIFY(testing::tabTo(shell, u"session-name"_s));
    QStringList trace;
    QObject tracing;
    connect(qApp, &QApplication::focusChanged, &tracing, [&trace](QWidget*, QWidget* now) {
      if (now) trace << now->objectName();
    });

    AWAIT_VERIFY(front.import.answered());
    front.import.letThrough();
    QVERIFY(ended(begin));
    QVERIFY(shell.state.documentIsPresent());
    QTRY_COMPARE(testing::focusedKey(), u"session-name"_s);
    QVERIFY(shell.view->settingsPanel()->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(QApplication::focusWidget()->isVisible());
    // The name field built again carries the same key.
    QVERIFY2(std::ranges::all_of(trace, [](const QString& key) { return key == u"session-name"_s; }),
             qPrintable(trace.join(u", "_s)));

    trace.clear();
    QVERIFY(testing::press(Qt::Key_Escape));
    QVERIFY(!shell.state.settingsOpen());
    QTRY_VERIFY(!shell.find(u"settings-panel"_s));
    QTRY_COMPARE(testing::focusedKey(), u"workspace-original-text"_s);
    QCOMPARE(trace, QStringList{u"workspace-original-text"_s});
    QVERIFY(refreshed(shell.ground));
  }

  void aProtectedPdfReadBackOpensTheReading() {
    AShell shell;
    const auto back = testing::aLetterThatCameBack(u"Lease"_s, kPassphrase);
    QVERIFY(back);
    QVERIFY(anUnlockedVault(shell) || refreshed(shell.ground));
    QVERIFY(shell.ground.vaultUnlocked());
    core_.forgetSent();
    shell.answers << aFile(core_.folder(), u"letter-protected.pdf"_s, back->pdf);
    auto read = shell.state.readBack();
    QVERIFY(shell.waitFor(u"the-reading-save-as-pdf"_s));
    QVERIFY(shell.window.findChild<TheReading*>());
    QVERIFY(core_.sent().contains(u"readADocumentThatCameBack"_s));
    QVERIFY(!core_.sent().contains(u"openSession"_s));
    QVERIFY(!shell.state.trouble());
    QVERIFY(!shell.state.opening());
  }

  void theSettingsCloseByTheirDoorOrAClickBeside() {
    struct Case {
      const char* name;
      Qt::LayoutDirection direction;
      bool beside;  // else the panel's own close
    };
    const std::vector<Case> cases{
        {"a click beside, left to right", Qt::LeftToRight, true},
        {"a click beside, right to left", Qt::RightToLeft, true},
        {"the panel's close", Qt::LeftToRight, false},
    };
    for (const Case& c : cases) {
      QVERIFY2(core_.endTest() && core_.beginTest(), c.name);
      AShell shell;
      shell.window.setLayoutDirection(c.direction);
      QVERIFY2(anUnlockedVault(shell), c.name);
      QTest::mouseClick(shell.find<QAbstractButton>(u"settings-door"_s), Qt::LeftButton);
      QVERIFY2(shell.state.settingsOpen(), c.name);
      QWidget* panel = shell.view->settingsPanel();
      QVERIFY2(panel && panel->isVisible(), c.name);
      QVERIFY2(panel->width() == 480 && panel->height() == shell.view->height(), c.name);
      const int endEdge = c.direction == Qt::RightToLeft ? 0 : shell.view->width() - 480;
      QVERIFY2(panel->x() == endEdge, c.name);

      core_.forgetSent();
      if (c.beside) {
        QWidget* outside = shell.find<QWidget>(u"settings-outside"_s);
        QVERIFY2(outside && outside->isVisible(), c.name);
        // Where the panel is not.
        const QPoint point(c.direction == Qt::RightToLeft ? shell.view->width() - 20 : 20, 300);
        QVERIFY2(!panel->geometry().contains(point), c.name);
        QTest::mouseClick(outside, Qt::LeftButton, {}, point);
      } else {
        // The panel's own door closes it.
        QTest::mouseClick(panel->findChild<QAbstractButton*>(u"settings-door"_s), Qt::LeftButton);
      }
      QVERIFY2(!shell.state.settingsOpen(), c.name);
      QTRY_VERIFY2(!shell.find<QWidget>(u"settings-panel"_s), c.name);
      QVERIFY2(!shell.find<QWidget>(u"settings-outside"_s), c.name);
      // The app-wide state is read again.
      AWAIT_VERIFY2(core_.sent().contains(u"homeSnapshot"_s), qPrintable(core_.sent().join(u", "_s)));
    }
  }

  // A session begun in the settings starts the workspace afresh behind them:
  // once they close, the way back to them is there again.
  void theSettingsStayWithinReachOfAWorkspaceBuiltBehindThem() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    QVERIFY(opened(shell, u"letter.txt"_s, kLetter.toUtf8()));
    shell.state.toggleSettings(SettingsRoom::sessions);
    auto* name = qobject_cast<QLineEdit*>(shell.waitFor(u"session-name"_s));
    QVERIFY(name);
    QTest::keyClicks(name, u"Rent"_s);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(shell.waitFor(u"session-pack-en"_s)), Qt::LeftButton);
    auto* begin = qobject_cast<QAbstractButton*>(shell.waitFor(u"session-begin"_s));
    QVERIFY(begin && begin->isEnabled());
    QTest::mouseClick(begin, Qt::LeftButton);
    AWAIT_VERIFY(!shell.state.workbench());
    QVERIFY(shell.state.settingsOpen());

    shell.state.closeSettings();
    QTRY_VERIFY(!shell.find<QWidget>(u"settings-panel"_s));
    auto* bar = shell.find<TopBar>(u"top-bar"_s);
    QVERIFY(bar);
    auto* door = bar->findChild<QAbstractButton*>(u"settings-door"_s);
    QVERIFY2(door && door->isVisible(), "the top bar has no way to the settings");
    QTest::mouseClick(door, Qt::LeftButton);
    QVERIFY(shell.state.settingsOpen());
    // The readings the closing began end before the shell goes.
    QVERIFY(refreshed(shell.ground));
  }

  // A document removed while its keep is due leaves the sentence in sight on
  // the empty workspace that follows, with or without a question carried
  // over, until a later step makes the keep.
  void aKeepStillDueStaysInSightOnceItsDocumentIsRemoved() {
    const struct {
      const char* name;
      QString question;
    } cases[] = {{"no question", QString()}, {"a question carried over", u"When is the rent due?"_s}};
    for (const auto& c : cases) {
      AShell shell;
      QVERIFY2(anUnlockedVault(shell), c.name);
      QVERIFY2(opened(shell, u"letter.txt"_s, kLetter.toUtf8()), c.name);
      AWAIT_VALUE(open, api::conversationOpen());
      QVERIFY2(open, c.name);
      QVERIFY2(testing::aFolderWhereTheKeepWrites(core_.dataDir(), *open), c.name);
      if (!c.question.isEmpty()) {
        auto asked = shell.state.workbench()->setQuestion(c.question);
        QVERIFY2(ended(asked), c.name);
      }
      const qsizetype rent = kLetter.indexOf(u"rent"_s);
      AWAIT_VALUE(byHand, api::protect(shell.state.workbench()->session(), Span(quint32(rent), quint32(rent + 4)),
                                       Scope::once, Kind::custom));
      Q_UNUSED(byHand);

      auto removed = shell.state.removeTheDocument();
      QVERIFY2(ended(removed), c.name);
      Workbench* now = shell.state.workbench();
      QVERIFY2(now && !now->hasText(), c.name);
      AWAIT_VALUE(snapshot, api::workspaceSnapshot(now->session()));
      QVERIFY2(snapshot.trouble() && snapshot.trouble()->is<ApiError_StorageRefused>(), c.name);
      const QString sentence = messages::troubleOnTheDisk(sentences::current(), *snapshot.trouble());
      QCOMPARE(now->troubleToShow(), std::optional<QString>(sentence));
      auto* strip = qobject_cast<Trouble*>(shell.waitFor(u"workspace-trouble"_s));
      QVERIFY2(strip, c.name);
      QTRY_COMPARE(strip->text(), sentence);

      QVERIFY2(testing::noFolderWhereTheKeepWrites(core_.dataDir(), *open), c.name);
      auto step = now->setQuestion(u"And the deposit?"_s);
      QVERIFY2(ended(step), c.name);
      QVERIFY2(!now->troubleToShow(), c.name);
      QTRY_VERIFY2(!shownIn(&shell.window, u"workspace-trouble"_s), c.name);
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // Closing the window first keeps what is due, on the real core. With
  // nothing due, or once the disk takes it, the window closes without a
  // question. A keep that fails again (a folder stands where the
  // conversation's file is written) asks: Cancel keeps the window, "Quit
  // anyway" closes it; so does one due for a document removed since, or
  // behind a vault locked since. Closing again while the core keeps starts
  // no second keep.
  void closingTheWindowKeepsWhatIsDueFirst() {
    enum class Then { stays, removed, locked };
    struct Case {
      const char* name;
      bool due;
      bool freedFirst;  // the folder taken away before the window is closed
      Then then = Then::stays;  // what became of the document before the close
    };
    const Case cases[] = {{"nothing due", false, false},
                          {"a keep due, the disk free again", true, true},
                          {"a keep due that fails again", true, false},
                          {"a keep due, the document removed first", true, false, Then::removed},
                          {"a keep due, the vault locked", true, false, Then::locked}};
    for (const Case& c : cases) {
      AShell shell;
      QVERIFY2(anUnlockedVault(shell), c.name);
      QVERIFY2(opened(shell, u"letter.txt"_s, kLetter.toUtf8()), c.name);
      AWAIT_VALUE(open, api::conversationOpen());
      QVERIFY2(open, c.name);
      if (c.due) {
        QVERIFY2(testing::aFolderWhereTheKeepWrites(core_.dataDir(), *open), c.name);
        const qsizetype rent = kLetter.indexOf(u"rent"_s);
        AWAIT_VALUE(byHand, api::protect(shell.state.workbench()->session(),
                                         Span(quint32(rent), quint32(rent + 4)), Scope::once, Kind::custom));
        Q_UNUSED(byHand);
        AWAIT_VALUE(snapshot, api::workspaceSnapshot(shell.state.workbench()->session()));
        QVERIFY2(snapshot.trouble() && snapshot.trouble()->is<ApiError_StorageRefused>(), c.name);
        if (c.freedFirst) QVERIFY2(testing::noFolderWhereTheKeepWrites(core_.dataDir(), *open), c.name);
      }
      if (c.then == Then::removed) {
        auto removed = shell.state.removeTheDocument();
        QVERIFY2(ended(removed), c.name);
        QVERIFY2(shell.state.workbench() && !shell.state.workbench()->hasText(), c.name);
      } else if (c.then == Then::locked) {
        AWAIT_DONE(api::vaultLock());
        QVERIFY2(refreshed(shell.ground), c.name);
        QVERIFY2(!shell.ground.vaultUnlocked(), c.name);
      }
      auto& keeping = core_.putInFront<HoldsTheKeep>();
      core_.forgetSent();
      shell.window.close();
      shell.window.close();
      AWAIT_VERIFY(keeping.keep.answered());
      QVERIFY2(shell.window.isVisible(), c.name);
      QCOMPARE(core_.sent().count(u"keepWhatIsDue"_s), 1);
      keeping.keep.letThrough();
      const bool asks = c.due && !c.freedFirst;
      if (!asks) {
        QTRY_VERIFY2(!shell.window.isVisible(), c.name);
        QVERIFY2(!shell.find<QWidget>(u"quit-with-changes-not-saved"_s), c.name);
      } else {
        // Said as a change not saved yet, with the core's reason.
        QWidget* question = shell.waitFor(u"quit-with-changes-not-saved"_s);
        QVERIFY2(question, c.name);
        const auto around = messages::aroundTheValue(
            [](const QString& why) { return sentences::current().quitWithChangesNotSaved(why); });
        QVERIFY2(question->accessibleName().startsWith(around.before), qPrintable(question->accessibleName()));
        QVERIFY2(question->accessibleName().endsWith(around.after), qPrintable(question->accessibleName()));
        QCOMPARE(question->findChild<QButton*>(u"cancel"_s)->text(), sentences::current().cancelDialog());
        QCOMPARE(question->findChild<QButton*>(u"quit-anyway"_s)->text(), sentences::current().quitAnyway());
        QTest::mouseClick(question->findChild<QButton*>(u"cancel"_s), Qt::LeftButton);
        QTRY_VERIFY2(!shownIn(&shell.window, u"quit-with-changes-not-saved"_s), c.name);
        QVERIFY2(shell.window.isVisible(), c.name);

        shell.window.close();
        QWidget* again = shell.waitFor(u"quit-with-changes-not-saved"_s);
        QVERIFY2(again, c.name);
        QVERIFY2(shell.window.isVisible(), c.name);
        QTest::mouseClick(again->findChild<QButton*>(u"quit-anyway"_s), Qt::LeftButton);
        QTRY_VERIFY2(!shell.window.isVisible(), c.name);
        QVERIFY2(testing::noFolderWhereTheKeepWrites(core_.dataDir(), *open), c.name);
        // Kept now, so that the next row's data folder may be set.
        if (c.then == Then::locked) {
          AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(kPassphrase));
          Q_UNUSED(unlocked);
        }
        AWAIT_DONE(api::keepWhatIsDue());
      }
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  void theWindowsEventsHideWhatWasRevealed() {
    struct Case {
      const char* name;
      bool hidden;  // else the focus lost
      QString call;
    };
    const std::vector<Case> cases{
        {"the focus lost", false, u"windowFocusLost"_s},
        {"the window hidden", true, u"windowHidden"_s},
    };
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    QVERIFY(opened(shell, u"letter.txt"_s, kLetter.toUtf8()));
    Workbench& open = *shell.state.workbench();
    for (const Finding& waiting : open.suggested()) {
      auto answered = open.answer(waiting.id(), FindingAnswer::protect);
      QVERIFY(ended(answered));
    }
    QVERIFY(!open.snapshot()->tokens().isEmpty());
    const QString token = open.snapshot()->tokens().front().token();
    for (const Case& c : cases) {
      auto revealed = open.reveal(token);
      QVERIFY2(ended(revealed), c.name);
      QVERIFY2(open.revealed().contains(token), c.name);
      core_.forgetSent();
      auto told = c.hidden ? shell.state.windowHidden() : shell.state.windowFocusLost();
      QVERIFY2(ended(told), c.name);
      QVERIFY2(core_.sent().contains(c.call), c.name);
      QVERIFY2(open.revealed().isEmpty(), c.name);
      AWAIT_VALUE(stillShown, api::revealedTokens(open.session()));
      QVERIFY2(stillShown.isEmpty(), c.name);
    }
  }

  // A document kept in a conversation opens again from the settings' rooms:
  // the conversation is entered, a fresh state reads the kept text, the old
  // state's session is closed and the panel is put away.
  void aKeptDocumentOpensAgain() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    AWAIT_VALUE(first, api::openSession(std::nullopt, u"en"_s));
    AWAIT_VALUE(row, api::conversationBegin(u"Rent"_s, first));
    AWAIT_VALUE(imported, api::importDocument(first, u"letter.txt"_s, kLetter.toUtf8(), DocumentKind::txt));
    Q_UNUSED(imported);
    AWAIT_VALUE(kept, api::keptDocuments(row.id()));
    QCOMPARE(kept.size(), 1);
    QVERIFY(refreshed(shell.ground));
    QVERIFY(opened(shell, u"other.txt"_s, "Nothing personal here.\n"));
    const QPointer<Workbench> old = shell.state.workbench();
    const quint32 oldSession = old->session();
    shell.state.toggleSettings(SettingsRoom::sessions);
    QVERIFY(shell.state.settingsOpen());

    auto reopened = shell.state.openKept(row.id(), kept.front().number(), false);
    if (shell.ground.aSessionWouldBeBorn()) answerTheLanguage(shell, u"en"_s);
    QVERIFY(ended(reopened));
    Workbench* now = shell.state.workbench();
    QVERIFY(now && now != old);
    QVERIFY(old.isNull());
    QVERIFY(now->snapshot());
    QCOMPARE(now->snapshot()->document().text(), kLetter);
    QVERIFY(!shell.state.settingsOpen());
    QCOMPARE(shell.ground.openConversation(), std::optional<quint32>(row.id()));
    AWAIT_API_ERROR(gone, api::workspaceSnapshot(oldSession), ApiError_InvalidSession);
  }

  // A kept document is shown only once its conversation was entered and its
  // scan on opening has ended, for until then what waited when it was kept
  // does not wait: while the scan's reply is held nothing of it shows and
  // nothing may leave; a scan refused leaves nothing adopted and says why;
  // an enter refused (its conversation's file cannot be written) opens
  // nothing at all and says why, so the entry is not kept in the
  // conversation open before, nor taken from its own.
  void aKeptDocumentIsShownOnlyOnceItsScanEnded() {
    enum class Then { enterRefused, scanRefused, scanHeld };
    struct Case {
      const char* name;
      Then then;
    };
    const Case cases[] = {{"the enter refused", Then::enterRefused},
                          {"the scan refused", Then::scanRefused},
                          {"the scan's reply held", Then::scanHeld}};
    for (const Case& c : cases) {
      AShell shell;
      QVERIFY2(anUnlockedVault(shell), c.name);
      KeptLetter letter;
      aKeptLetter(letter);
      if (QTest::currentTestFailed()) return;
      std::optional<quint32> before;
      if (c.then == Then::enterRefused) {
        anEnterThatWillBeRefused(letter.first, letter.conversation, before);
        if (QTest::currentTestFailed()) return;
      }
      QVERIFY(refreshed(shell.ground));
      auto& front = core_.putInFront<HoldsOrRefusesTheScan>();
      front.refuse = c.then == Then::scanRefused;

      core_.forgetSent();
      auto reopened = shell.state.openKept(letter.conversation, letter.kept->number(), false);
      if (c.then == Then::enterRefused) {
        QVERIFY2(ended(reopened), c.name);
        QVERIFY2(!shell.state.workbench(), c.name);
        QVERIFY2(shell.ground.trouble(), c.name);
        QCOMPARE(shell.state.trouble(), shell.ground.trouble());
        auto* strip = qobject_cast<Trouble*>(shell.waitFor(u"shell-trouble"_s));
        QVERIFY2(strip && strip->text() == *shell.ground.trouble(), c.name);
        QVERIFY2(!core_.sent().contains(u"openKeptDocument"_s), qPrintable(core_.sent().join(u", "_s)));
        QVERIFY2(!core_.sent().contains(u"openSession"_s), qPrintable(core_.sent().join(u", "_s)));
        AWAIT_VALUE(open, api::conversationOpen());
        QCOMPARE(open, before);
        AWAIT_VALUE(keptBefore, api::keptDocuments(*before));
        QVERIFY2(keptBefore.isEmpty(), c.name);
        AWAIT_VALUE(keptInItsOwn, api::keptDocuments(letter.conversation));
        QCOMPARE(keptInItsOwn.size(), 1);
        QVERIFY2(testing::noFolderWhereTheKeepWrites(core_.dataDir(), letter.conversation), c.name);
      } else if (c.then == Then::scanRefused) {
        QVERIFY2(ended(reopened), c.name);
        QVERIFY2(!shell.state.workbench(), c.name);
        const QString sentence = messages::humanMessage(sentences::current(), HoldsOrRefusesTheScan::refusal());
        QCOMPARE(shell.state.trouble(), std::optional(sentence));
        auto* strip = qobject_cast<Trouble*>(shell.waitFor(u"shell-trouble"_s));
        QVERIFY2(strip && strip->text() == sentence, c.name);
        QVERIFY2(!shell.state.opening(), c.name);
      } else {
        AWAIT_VERIFY(front.scan.answered());
        QVERIFY2(!reopened.isDone() && shell.state.opening(), c.name);
        QVERIFY2(!shell.state.workbench(), c.name);
        QVERIFY2(!shownIn(&shell.window, u"workspace-original-text"_s), c.name);
        QVERIFY2(!shownIn(&shell.window, u"safe-footer-choose"_s), c.name);
        front.scan.letThrough();
        QVERIFY2(ended(reopened), c.name);
        Workbench* now = shell.state.workbench();
        QVERIFY2(now && !now->suggested().isEmpty(), c.name);
        auto* choose = qobject_cast<QButton*>(shell.waitFor(u"safe-footer-choose"_s));
        QVERIFY2(choose && !choose->isEnabled(), c.name);
        QVERIFY2(!shell.state.trouble(), c.name);
      }
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // A kept document that does not open from the sessions room says why in
  // that room, where it was asked for, as a refused enter does there: the
  // shell's strip would lie under the panel. The settings stay, with the
  // keys, and nothing is opened. A session file the core cannot read is
  // named as that session's; an entry behind a change not saved yet (a word
  // protected by hand while the disk refused, the letter then removed) says
  // so, and opens with that word protected once the disk takes it. Each
  // refusal ends the opening: the entry chosen again is asked for again.
  void aKeptDocumentRefusedFromTheSessionsRoomSaysWhyThere() {
    enum class Refused { enter, scan, opening, keepStillDue };
    struct Case {
      const char* name;
      Refused refused;
      Qt::LayoutDirection direction;
    };
    const Case cases[] = {{"the enter refused", Refused::enter, Qt::LeftToRight},
                          {"the scan refused, right to left", Refused::scan, Qt::RightToLeft},
                          {"the opening refused", Refused::opening, Qt::LeftToRight},
                          {"a keep still due, right to left", Refused::keepStillDue, Qt::RightToLeft},
                          {"a keep still due", Refused::keepStillDue, Qt::LeftToRight}};
    const qsizetype word = kMietbrief.indexOf(u"Mietvertrag"_s);
    for (const Case& c : cases) {
      testing::AWindow shell;
      shell.window.setLayoutDirection(c.direction);
      QVERIFY2(anUnlockedVault(shell), c.name);
      KeptLetter letter;
      aKeptLetter(letter);
      if (QTest::currentTestFailed()) return;
      std::optional<quint32> before;
      QString sentence;
      if (c.refused == Refused::enter) {
        anEnterThatWillBeRefused(letter.first, letter.conversation, before);
        if (QTest::currentTestFailed()) return;
      } else if (c.refused == Refused::keepStillDue) {
        QVERIFY2(testing::aFolderWhereTheKeepWrites(core_.dataDir(), letter.conversation), c.name);
        AWAIT_VALUE(byHand, api::protect(letter.first, Span(quint32(word), quint32(word + 11)), Scope::once,
                                         Kind::contract));
        Q_UNUSED(byHand);
        AWAIT_DONE(api::closeSession(letter.first));
        AWAIT_API_ERROR(due, api::keepWhatIsDue(), ApiError_StorageRefused);
        const AppLocalizations& said = sentences::current();
        sentence = said.troubleNotSavedYet(messages::whyItWasNotSaved(said, ApiError(due)));
      } else {
        AWAIT_DONE(api::closeSession(letter.first));
      }
      QVERIFY2(refreshed(shell.ground), c.name);
      RefusesTheOpening* opening = nullptr;
      if (c.refused == Refused::opening) {
        opening = &core_.putInFront<RefusesTheOpening>();
        sentence = sentences::current().sessionUnreadable(messages::theirOwnWord(u"Miete"_s));
      } else if (c.refused == Refused::scan) {
        core_.putInFront<HoldsOrRefusesTheScan>().refuse = true;
        sentence = messages::humanMessage(sentences::current(), HoldsOrRefusesTheScan::refusal());
      }
      shell.state.toggleSettings(SettingsRoom::sessions);
      const QString entry = u"kept-%1-%2"_s.arg(letter.conversation).arg(letter.kept->label());
      QVERIFY2(testing::enterOn(shell, entry), c.name);

      Trouble* strip = nullptr;
      QVERIFY2(QTest::qWaitFor([&] { return (strip = shell.find<Trouble>(u"sessions-trouble"_s)) != nullptr; },
                               testing::coreWaitMs),
               c.name);
      // The enter's refusal is the app-wide trouble it leaves.
      if (c.refused == Refused::enter) sentence = shell.ground.trouble().value_or(QString());
      QVERIFY2(!sentence.isEmpty(), c.name);
      QCOMPARE(strip->text(), sentence);
      QVERIFY2(shell.view->settingsPanel()->isAncestorOf(strip), c.name);
      QVERIFY2(shell.state.settingsOpen(), c.name);
      QVERIFY2(!shell.state.trouble() && !shownIn(&shell.window, u"shell-trouble"_s), c.name);
      QVERIFY2(!shell.state.workbench() && !shell.state.opening(), c.name);
      QVERIFY2(shell.view->settingsPanel()->isAncestorOf(QApplication::focusWidget()), c.name);
      if (c.refused == Refused::enter) {
        AWAIT_VALUE(open, api::conversationOpen());
        QCOMPARE(open, before);
        QVERIFY2(testing::noFolderWhereTheKeepWrites(core_.dataDir(), letter.conversation), c.name);
      }
      if (c.refused == Refused::opening) {
        QCOMPARE(opening->asked, 1);
        QVERIFY2(testing::enterOn(shell, entry), c.name);
        AWAIT_COMPARE(opening->asked, 2);
      }
      if (c.refused == Refused::keepStillDue) {
        QVERIFY2(testing::noFolderWhereTheKeepWrites(core_.dataDir(), letter.conversation), c.name);
        QVERIFY2(testing::enterOn(shell, entry), c.name);
        AWAIT_VERIFY2(shell.state.workbench() != nullptr && shell.state.workbench()->snapshot(), c.name);
        const auto marks = shell.state.workbench()->snapshot()->document().marks();
        const auto byHand = std::find_if(marks.begin(), marks.end(),
                                         [&](const Mark& m) { return m.span().start() == quint32(word); });
        QVERIFY2(byHand != marks.end(), c.name);
        QVERIFY2(byHand->token() && byHand->source() == Source::hand, c.name);
        QVERIFY2(!shell.state.settingsOpen(), c.name);
      }
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
    }
  }

  // What a kept entry comes back as when it is opened again through the
  // window, in this run and after the vault was locked and opened again: a
  // letter kept with words waiting (one declared not sensitive, one
  // protected) after a Swedish letter moved the conversation to Svenska
  // comes back read with its own pack, the same words waiting and nothing
  // allowed to leave; answered, it comes back as it was kept; a kept chat is
  // not scanned and comes back with its protected words and no trouble.
  void aKeptEntryComesBackAsItWasKept() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    AWAIT_VALUE(first, api::openSession(std::nullopt, u"de"_s));
    AWAIT_VALUE(row, api::conversationBegin(u"Miete"_s, first));
    AWAIT_DONE(api::importDocument(first, u"letter-de.txt"_s, kMietbrief.toUtf8(), DocumentKind::txt));
    const auto textOf = [](const WorkspaceSnapshot& s, const Span& span) {
      return s.document().text().mid(int(span.start()), int(span.end() - span.start()));
    };
    QString protectedWord, notSensitive;
    {
      AWAIT_VALUE(snapshot, api::workspaceSnapshot(first));
      for (const Finding& f : snapshot.findings()) {
        if (f.state() != MarkState::suggested) continue;
        const QString text = textOf(snapshot, f.span());
        if (protectedWord.isEmpty()) {
          protectedWord = text;
          AWAIT_VALUE(answered, api::answerFinding(first, f.id(), FindingAnswer::protect));
          Q_UNUSED(answered);
        } else if (notSensitive.isEmpty() && text != protectedWord) {
          notSensitive = text;
          AWAIT_VALUE(answered, api::answerFinding(first, f.id(), FindingAnswer::notSensitive));
          Q_UNUSED(answered);
        }
      }
    }
    QVERIFY(!notSensitive.isEmpty());
    const auto waitingIn = [&](const WorkspaceSnapshot& s) {
      QStringList waiting;
      for (const Finding& f : s.findings())
        if (f.state() == MarkState::suggested) waiting << textOf(s, f.span());
      waiting.sort();
      waiting.removeDuplicates();
      return waiting;
    };
    const auto tokenOf = [](const WorkspaceSnapshot& s, const QString& value) {
      for (const Mark& m : s.document().marks())
        if (m.token() && s.document().text().mid(int(m.span().start()), int(m.span().end() - m.span().start())) == value)
          return *m.token();
      return QString();
    };
    AWAIT_VALUE(keptState, api::workspaceSnapshot(first));
    const QStringList waited = waitingIn(keptState);
    const QString token = tokenOf(keptState, protectedWord);
    QVERIFY(!waited.isEmpty());
    QVERIFY(!token.isEmpty());
    AWAIT_API_ERROR(refusedThen, api::payloadToTakeOut(first), ApiError_OpenSuggestions);

    AWAIT_VALUE(swedish, api::openSession(std::nullopt, u"en"_s));
    AWAIT_DONE(api::importDocument(swedish, u"brev.txt"_s, kSwedishLetter.toUtf8(), DocumentKind::txt));
    AWAIT_VALUE(switched, api::switchPack(swedish, u"sv"_s));
    Q_UNUSED(switched);
    QVERIFY(refreshed(shell.ground));

    const auto openAgain = [&](quint32 number, bool chat) -> Workbench* {
      core_.forgetSent();
      auto reopened = shell.state.openKept(row.id(), number, chat);
      if (shell.ground.aSessionWouldBeBorn()) answerTheLanguage(shell, u"en"_s);
      if (!ended(reopened)) return nullptr;
      return shell.state.workbench();
    };
    for (const char* run : {"this run", "after the vault was opened again"}) {
      Workbench* now = openAgain(1, false);
      QVERIFY2(now && now->snapshot(), run);
      const WorkspaceSnapshot& s = *now->snapshot();
      QVERIFY2(core_.sent().indexOf(u"scan"_s) > core_.sent().indexOf(u"openKeptDocument"_s), run);
      QCOMPARE(now->pack(), u"de"_s);
      QCOMPARE(waitingIn(s), waited);
      QVERIFY2(!waitingIn(s).contains(notSensitive), run);
      QCOMPARE(tokenOf(s, protectedWord), token);
      AWAIT_API_ERROR(refused, api::payloadToTakeOut(now->session()), ApiError_OpenSuggestions);
      auto* choose = qobject_cast<QButton*>(shell.waitFor(u"safe-footer-choose"_s));
      QVERIFY2(choose, run);
      QVERIFY2(!choose->isEnabled(), run);
      auto* band = qobject_cast<Band*>(shell.waitFor(u"scan-band"_s));
      QVERIFY2(band, run);
      QCOMPARE(band->findChild<QLabel*>(u"scan-band-headline"_s)->text(), sentences::current().scannedOnImport());
      AWAIT_VALUE(conversation, api::conversations());
      for (const ConversationRow& c : conversation)
        if (c.id() == row.id()) QCOMPARE(c.pack(), std::optional<QString>(u"sv"_s));
      // The next run: the vault locked and opened again.
      AWAIT_DONE(api::vaultLock());
      AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(kPassphrase));
      Q_UNUSED(unlocked);
      QVERIFY(refreshed(shell.ground));
    }

    // Every word answered and kept: it comes back as it was kept.
    {
      Workbench* now = openAgain(1, false);
      QVERIFY(now);
      for (const Finding& waiting : now->suggested()) {
        auto answered = now->answer(waiting.id(), FindingAnswer::protect);
        QVERIFY(ended(answered));
      }
      QVERIFY(now->suggested().isEmpty());
    }
    Workbench* answered = openAgain(1, false);
    QVERIFY(answered && answered->snapshot());
    QVERIFY(answered->suggested().isEmpty());
    auto* band = qobject_cast<Band*>(shell.waitFor(u"scan-band"_s));
    QVERIFY(band);
    QCOMPARE(band->findChild<QLabel*>(u"scan-band-headline"_s)->text(), sentences::current().asItWasKept());
    AWAIT_VALUE(takenOut, api::payloadToTakeOut(answered->session()));
    Q_UNUSED(takenOut);

    // A chat kept once a word of its question was protected by hand.
    AWAIT_VALUE(chat, api::openSession(std::nullopt, u"en"_s));
    AWAIT_VALUE(asked, api::setQuestion(chat, u"Ask Anna about the lease"_s));
    Q_UNUSED(asked);
    AWAIT_VALUE(byHand, api::protect(chat, Span(4, 8), Scope::once, Kind::person));
    Q_UNUSED(byHand);
    AWAIT_VALUE(kept, api::keptDocuments(row.id()));
    const auto keptChat = std::find_if(kept.begin(), kept.end(), [](const KeptRow& k) { return k.chat(); });
    QVERIFY(keptChat != kept.end());
    Workbench* now = openAgain(keptChat->number(), true);
    QVERIFY(now && now->snapshot());
    QVERIFY2(!core_.sent().contains(u"scan"_s), qPrintable(core_.sent().join(u", "_s)));
    QCOMPARE(now->snapshot()->entered().marks().size(), 1);
    QVERIFY(now->suggested().isEmpty());
    QCOMPARE(now->snapshot()->needYourWord(), 0u);
    QCOMPARE(now->troubleToShow(), std::nullopt);
    QCOMPARE(shell.state.trouble(), std::nullopt);
  }

  void removingTheDocumentKeepsTheQuestionAndTheChat() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    QVERIFY(opened(shell, u"letter.txt"_s, kLetter.toUtf8()));
    const QPointer<Workbench> old = shell.state.workbench();
    for (const Finding& waiting : old->suggested()) {
      auto answered = old->answer(waiting.id(), FindingAnswer::protect);
      QVERIFY(ended(answered));
    }
    // One exchange in the open chat.
    auto asked = old->setQuestion(u"When is the rent due?"_s);
    QVERIFY(ended(asked));
    AWAIT_VALUE(handle, api::buildTheQuestionAlone(old->session()));
    AWAIT_VALUE(answer, api::ingestAnswer(handle, u"By Friday."_s));
    Q_UNUSED(answer);
    auto chat = old->readTheChat();
    QVERIFY(ended(chat));
    QVERIFY(!old->turns().isEmpty());
    const quint32 oldSession = old->session();

    QVERIFY(shell.state.actions().removeTheDocument);
    core_.forgetSent();
    auto removed = shell.state.removeTheDocument();
    QVERIFY(ended(removed));
    Workbench* now = shell.state.workbench();
    QVERIFY(now && now != old);
    QCOMPARE(now->question(), u"When is the rent due?"_s);
    QVERIFY(!now->turns().isEmpty());
    QVERIFY(!now->hasText());
    QVERIFY(!shell.state.actions().removeTheDocument);
    QVERIFY(core_.sent().contains(u"closeSession"_s));
    AWAIT_API_ERROR(gone, api::workspaceSnapshot(oldSession), ApiError_InvalidSession);
  }

  // "End the chat" in the chat beside the document: the core ends it, the
  // panel closes with it, and the shell starts from zero all the same: the
  // empty workspace, the document's session closed.
  void endingTheChatStartsFromZero() {
    AShell shell;
    QVERIFY(anUnlockedVault(shell));
    QVERIFY(opened(shell, u"letter.txt"_s, kLetter.toUtf8()));
    Workbench* workbench = shell.state.workbench();
    for (const Finding& waiting : workbench->suggested()) {
      auto answered = workbench->answer(waiting.id(), FindingAnswer::protect);
      QVERIFY(ended(answered));
    }
    auto asked = workbench->setQuestion(u"When is the rent due?"_s);
    QVERIFY(ended(asked));
    AWAIT_VALUE(handle, api::buildTheQuestionAlone(workbench->session()));
    AWAIT_VALUE(answer, api::ingestAnswer(handle, u"By Friday."_s));
    Q_UNUSED(answer);
    auto chat = workbench->readTheChat();
    QVERIFY(ended(chat));
    const quint32 session = workbench->session();
    workbench->openTheChat();
    auto* end = qobject_cast<QButton*>(shell.waitFor(u"the-chat-end"_s));
    QVERIFY(end);
    QTRY_VERIFY(end->isEnabled());

    core_.forgetSent();
    QTest::mouseClick(end, Qt::LeftButton);
    AWAIT_VERIFY(shell.state.workbench() == nullptr);
    QVERIFY(core_.sent().contains(u"endTheChat"_s));
    QCOMPARE(shell.view->shownScreen(), ShellScreen::workspace);
    QTRY_VERIFY(shownIn(&shell.window, u"three-parts-empty"_s));
    QVERIFY(!shownIn(&shell.window, u"workspace-original-text"_s));
    QVERIFY(!shownIn(&shell.window, u"the-chat"_s));
    AWAIT_VERIFY2(core_.sent().contains(u"closeSession"_s), qPrintable(core_.sent().join(u", "_s)));
    AWAIT_API_ERROR(gone, api::workspaceSnapshot(session), ApiError_InvalidSession);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ShellTest)
#include "shell_test.moc"
