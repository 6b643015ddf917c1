// Every main screen and dialog walked by Tab, in English and in Arabic: the
// first run, the vault screen with no vault, unlocked and locked, the
// workspace empty and with a document, the language of a new text, the
// review walk with its bubble, the why sheet, find, the tokens and names
// panels, the send sheet, the chat and each room of the settings. On each,
// every enabled control shown is reached by Tab, has a key and a spoken
// name, the keys the screen is known by are among its stops, and Tab runs
// along a row the way the language reads. The screens are reached by keys
// wherever a user would reach them so.
#include "keyboard_support.h"

#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "screens/chat/the_chat.h"
#include "support/every_finding.h"
#include "support/window_road.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using testing::enterOn;
using testing::press;
using testing::tabTo;
using testing::type;

const QString kPassphrase = u"a passphrase of some length"_s;
const QString kLetter =
    u"Dear Anna Schneider,\nplease pay the rent to DE89 3704 0044 0532 0130 00 by Friday.\nThe garden of Bluebird needs water.\n"_s;

// What the walk goes through, screen after screen.
struct Road {
  testing::AWindow& shell;
  testing::RealCore& core;
  testing::FakeProvider& fake;
  QString language;

  // The card of the dialog open over the window, if one is.
  QWidget* card() const {
    Overlay* top = Overlay::topmostIn(&shell.window);
    return top ? top->card() : nullptr;
  }
};

// One screen: how it is reached from the one before, what is walked, and
// the keys it is known by.
struct Screen {
  const char* name;
  std::function<bool(Road&)> reach;
  std::function<QWidget*(Road&)> root;
  QStringList keys;
};

std::function<QWidget*(Road&)> byKey(const QString& key) {
  return [key](Road& road) { return road.shell.find(key); };
}

QWidget* theCard(Road& road) { return road.card(); }

bool shownScreen(const Road& road, ShellScreen screen) {
  return QTest::qWaitFor([&] { return road.shell.view->shownScreen() == screen; }, testing::coreWaitMs);
}

bool waitForKey(const Road& road, const QString& key) {
  return QTest::qWaitFor([&] { return road.shell.find(key) != nullptr; }, testing::coreWaitMs);
}

bool theRoomOf(Road& road, const char* tab) {
  const QString key = QString::fromLatin1(tab);
  return enterOn(road.shell, key) && waitForKey(road, u"settings-room"_s);
}

const std::vector<Screen>& everyScreen() {
  static const std::vector<Screen> screens{
      {"the first run", [](Road& road) { return shownScreen(road, ShellScreen::firstRun); }, byKey(u"first-run"_s),
       {u"first-run-language-en"_s, u"first-run-language-ar"_s}},
      {"the first run in its language",
       // The page is built anew once the key that chose is over.
       [](Road& road) {
         return enterOn(road.shell, u"first-run-language-"_s + road.language) &&
                waitForKey(road, u"first-run-start"_s);
       },
       byKey(u"first-run"_s), {u"first-run-start"_s}},
      {"the first run's vault step",
       [](Road& road) {
         return enterOn(road.shell, u"first-run-start"_s) && waitForKey(road, u"first-run-create-vault"_s);
       },
       byKey(u"first-run"_s), {u"first-run-create-vault"_s}},
      {"the vault screen with no vault",
       [](Road& road) {
         return enterOn(road.shell, u"first-run-create-vault"_s) && shownScreen(road, ShellScreen::vault);
       },
       byKey(u"vault-screen"_s), {u"passphrase-first"_s, u"passphrase-second"_s}},
      {"the vault screen unlocked",
       [](Road& road) {
         for (const QString& key : {u"passphrase-first"_s, u"passphrase-second"_s}) {
           if (!tabTo(road.shell, key)) return false;
           type(kPassphrase);
         }
         return enterOn(road.shell, u"passphrase-go"_s) &&
                QTest::qWaitFor([&] { return road.shell.ground.vaultUnlocked(); }, testing::coreWaitMs) &&
                // The screen built anew for the open vault, not the form's.
                waitForKey(road, u"vault-search"_s);
       },
       byKey(u"vault-screen"_s), {u"vault-back"_s}},
      {"the empty workspace",
       [](Road& road) {
         const auto provider = testing::awaited(
             api::connectProvider(ProviderId(u"openai"_s), QString(), road.fake.url(), std::nullopt));
         return provider && *provider && enterOn(road.shell, u"vault-back"_s) &&
                shownScreen(road, ShellScreen::workspace) && waitForKey(road, u"the-way-in-add"_s);
       },
       byKey(u"workspace-screen"_s), {u"the-way-in-add"_s, u"settings-door"_s}},
      {"the language of a new text",
       [](Road& road) {
         const QString path = road.core.folder() + u"/letter.txt"_s;
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly) || file.write(kLetter.toUtf8()) <= 0) return false;
         file.close();
         road.shell.answers << path;
         return enterOn(road.shell, u"the-way-in-add"_s) && waitForKey(road, u"new-session-language-en"_s);
       },
       theCard, {u"new-session-language-en"_s, u"not-now"_s}},
      {"the workspace with a document",
       [](Road& road) {
         return enterOn(road.shell, u"new-session-language-en"_s) &&
                QTest::qWaitFor([&] { return road.shell.state.documentIsPresent(); }, testing::coreWaitMs) &&
                waitForKey(road, u"acts-review"_s);
       },
       byKey(u"workspace-screen"_s),
       {u"acts-review"_s, u"find-field"_s, u"workspace-question"_s, u"workspace-original-text"_s, u"vault-fact"_s,
        u"top-bar-ai"_s}},
      {"the review walk with its bubble",
       [](Road& road) {
         return enterOn(road.shell, u"acts-review"_s) && waitForKey(road, u"review-panel"_s) &&
                waitForKey(road, u"word-protect"_s);
       },
       byKey(u"workspace-screen"_s), {u"word-protect"_s, u"word-leave"_s, u"review-all-protect"_s}},
      {"the why sheet",
       [](Road& road) {
         Workbench* open = road.shell.state.workbench();
         if (!press(Qt::Key_Escape) || !open ||
             !testing::answerEveryWaitingFinding(open->session(), FindingAnswer::protect)) {
           return false;
         }
         auto read = open->refresh();
         if (!QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs)) return false;
         // The caret into the person's name, then Enter on it.
         if (!tabTo(road.shell, u"workspace-original-text"_s)) return false;
         press(Qt::Key_Home, Qt::ControlModifier);
         for (int i = 0; i < 7; ++i) press(Qt::Key_Right);
         return press(Qt::Key_Return) && waitForKey(road, u"why-sheet"_s);
       },
       theCard, {}},
      {"find",
       [](Road& road) {
         if (!press(Qt::Key_Escape) || !QTest::qWaitFor([&] { return road.card() == nullptr; })) return false;
         press(Qt::Key_F, Qt::ControlModifier);
         type(u"Bluebird"_s);
         return press(Qt::Key_Return) && waitForKey(road, u"find-protect"_s);
       },
       byKey(u"find-in-document"_s), {u"find-field"_s, u"find-protect"_s}},
      {"the tokens panel",
       [](Road& road) { return enterOn(road.shell, u"acts-tokens"_s) && waitForKey(road, u"tokens-panel"_s); },
       byKey(u"tokens-panel"_s), {u"token-reveal"_s}},
      {"the names panel",
       [](Road& road) { return enterOn(road.shell, u"acts-names"_s) && waitForKey(road, u"names-panel"_s); },
       byKey(u"names-panel"_s), {}},
      {"the send sheet",
       [](Road& road) { return enterOn(road.shell, u"top-bar-ai"_s) && waitForKey(road, u"send-sheet-save"_s); },
       theCard, {u"send-sheet-copy"_s, u"send-sheet-save"_s, u"send-sheet-send-openai"_s}},
      {"the chat",
       [](Road& road) {
         Workbench* open = road.shell.state.workbench();
         return open && enterOn(road.shell, u"send-sheet-send-openai"_s) &&
                QTest::qWaitFor([&] { return open->turns().size() == 1 && !open->asking(); }, testing::coreWaitMs) &&
                enterOn(road.shell, TheChat::showTheText(0)) && waitForKey(road, u"the-chat-restored"_s);
       },
       byKey(u"the-chat"_s),
       {u"the-chat-compose"_s, u"the-chat-copy"_s, u"the-chat-end"_s, TheChat::showTheText(0),
        u"the-chat-copy-restored"_s}},
      {"the settings, the AI room",
       [](Road& road) {
         return enterOn(road.shell, u"settings-door"_s) && waitForKey(road, u"settings-panel"_s) &&
                theRoomOf(road, "settings-room-ai");
       },
       byKey(u"settings-panel"_s),
       {u"settings-room-ai"_s, u"settings-room-privacy"_s, u"settings-room-language"_s, u"settings-room-vault"_s,
        u"settings-room-sessions"_s}},
      {"the settings, the privacy room", [](Road& road) { return theRoomOf(road, "settings-room-privacy"); },
       byKey(u"settings-panel"_s), {}},
      {"the settings, the language room", [](Road& road) { return theRoomOf(road, "settings-room-language"); },
       byKey(u"settings-panel"_s), {}},
      {"the settings, the vault room", [](Road& road) { return theRoomOf(road, "settings-room-vault"); },
       byKey(u"settings-panel"_s), {}},
      {"the settings, the sessions room", [](Road& road) { return theRoomOf(road, "settings-room-sessions"); },
       byKey(u"settings-panel"_s), {}},
      {"the vault screen locked",
       [](Road& road) {
         if (!press(Qt::Key_Escape) ||
             !QTest::qWaitFor([&] { return !road.shell.state.settingsOpen(); }, testing::coreWaitMs)) {
           return false;
         }
         const auto locked = testing::awaited(api::vaultLock());
         if (!locked || !*locked) return false;
         auto read = road.shell.ground.refresh();
         if (!QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs)) return false;
         return enterOn(road.shell, u"vault-fact"_s) && shownScreen(road, ShellScreen::vault) &&
                waitForKey(road, u"passphrase-first"_s);
       },
       byKey(u"vault-screen"_s), {u"passphrase-first"_s}},
  };
  return screens;
}

}  // namespace

class AccessibilityWalkTest : public testing::WindowRoadTestCase {
  Q_OBJECT

 private slots:
  void cleanup() {
    // The next test starts in English again.
    sentences::theSentencesAreNow(QLocale(u"en"_s), sentences::builtInCatalogues());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    WindowRoadTestCase::cleanup();
  }

  void everyScreenByTab_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("English") << u"en"_s << Qt::LeftToRight;
    QTest::newRow("Arabic") << u"ar"_s << Qt::RightToLeft;
  }

  void everyScreenByTab() {
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    // As the root lays the app out once the language is chosen.
    const AppLocalizations& catalogue = sentences::theSentencesAreNow(QLocale(language), sentences::builtInCatalogues());
    QGuiApplication::setLayoutDirection(catalogue.textDirection());
    testing::TheWholeWindow whole;
    QVERIFY(whole.ready());
    Road road{whole.shell, core_, whole.fake, language};

    QStringList faults;
    for (const Screen& screen : everyScreen()) {
      QVERIFY2(screen.reach(road), screen.name);
      QWidget* root = nullptr;
      QVERIFY2(QTest::qWaitFor([&] { return (root = screen.root(road)) != nullptr; }, testing::coreWaitMs),
               screen.name);
      for (const QString& fault : testing::tabWalkFaults(*root, screen.keys, direction)) {
        faults << QString::fromLatin1(screen.name) + u": "_s + fault;
      }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::AccessibilityWalkTest)
#include "accessibility_walk_test.moc"
