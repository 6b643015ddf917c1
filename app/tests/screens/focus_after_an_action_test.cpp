// Where typing goes once an action is over, in the real window: on the
// control used, or on the one that takes its place when it goes, and never
// on a hidden control. A Pack choice leaves the keys on the Pack fact;
// "Protect all" on the review list while a word still waits, else on the
// Original text; Connect on the form's Disconnect; unlocking on the Add
// button of the empty workspace that appears, or, back at a document, on
// its Original text; a kept document opened from the settings on its
// Original text. Each action is taken by keys where a user takes it so, in
// English and in Arabic.
#include "keyboard_support.h"

#include "core/session_state/workbench.h"
#include "screens/settings/connect_form.h"
#include "support/window_road.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using testing::enterOn;
using testing::focusedKey;
using testing::press;
using testing::tabTo;
using testing::type;

const QString kPassphrase = u"a passphrase of some length"_s;
// Read in German, two words wait: "Anna" and "Schneider".
const QString kTwoWaiting = u"Anna Schneider\n"_s;
const QString kLetter = u"Dear Anna Schneider,\nplease pay the rent to DE89 3704 0044 0532 0130 00 by Friday.\n"_s;

// Refuses the first answer to a finding, so that one word still waits
// after "Protect all".
class RefusesTheFirstAnswer : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable bool refused = false;

  Pending<CallResult<ScanReport>> qCoreApiAnswerFinding(quint32 session, quint32 finding,
                                                        FindingAnswer answer) const override {
    if (!refused) {
      refused = true;
      return failedAtOnce<ScanReport>(CallFailure(ApiError(ApiError_VaultLocked())));
    }
    return ForwardingBridgeApi::qCoreApiAnswerFinding(session, finding, answer);
  }
};

struct Road {
  testing::AWindow& shell;
  testing::RealCore& core;
  testing::FakeProvider& fake;
};

bool within(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, testing::coreWaitMs); }

bool readAgain(Road& road) {
  auto read = road.shell.ground.refresh();
  return within([&] { return read.isDone(); });
}

// A vault made and the first run over: the empty workspace stands.
bool anEmptyWorkspace(Road& road) {
  const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
  const auto home = testing::awaited(api::homeSnapshot());
  if (!created || !*created || !home || !*home) return false;
  const auto saved =
      testing::awaited(api::saveSettings(withPreferences((*home)->settings(), {.firstRunCompleted = true})));
  return saved && *saved && readAgain(road) &&
         within([&] { return road.shell.view->shownScreen() == ShellScreen::workspace; }) &&
         within([&] { return road.shell.find(u"the-way-in-add"_s) != nullptr; });
}

// `text` opened through the way in, read with `language`.
bool aDocument(Road& road, const QString& text, const QString& language) {
  const QString path = road.core.folder() + u"/letter.txt"_s;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) <= 0) return false;
  file.close();
  road.shell.answers << path;
  return anEmptyWorkspace(road) && enterOn(road.shell, u"the-way-in-add"_s) &&
         enterOn(road.shell, u"new-session-language-"_s + language) &&
         within([&] { return road.shell.state.documentIsPresent() && road.shell.find(u"acts-review"_s); });
}

bool noWordWaitsNow(Road& road) {
  Workbench* open = road.shell.state.workbench();
  return open && within([&] { return open->suggested().size() < 2 && !open->answeringEach() && !open->busy(); });
}

// The review walk open at its bubble, then Enter on "Protect all".
bool protectAll(Road& road) {
  return enterOn(road.shell, u"acts-review"_s) &&
         within([&] { return road.shell.find(u"word-protect"_s) != nullptr; }) &&
         enterOn(road.shell, u"review-all-protect"_s) && noWordWaitsNow(road);
}

// The vault locked while a document is open; the workspace stays.
bool lockedBeneathADocument(Road& road) {
  const auto locked = testing::awaited(api::vaultLock());
  return locked && *locked && readAgain(road) && !road.shell.ground.vaultUnlocked() &&
         road.shell.view->shownScreen() == ShellScreen::workspace;
}

bool unlockWithThePassphrase(Road& road) {
  if (!tabTo(road.shell, u"passphrase-first"_s)) return false;
  type(kPassphrase);
  return press(Qt::Key_Return) && within([&] { return road.shell.ground.vaultUnlocked(); });
}

// One action: the road to where it is taken, the action, and the key of
// the control that has the keys afterwards.
struct Case {
  const char* name;
  std::function<bool(Road&)> arrange;
  std::function<bool(Road&)> act;
  QString keys;
  // The control with the keys stands in the widget of this key, when given.
  QString within;
};

const std::vector<Case>& everyCase() {
  static const std::vector<Case> cases{
      {"a Pack choice",
       [](Road& road) { return aDocument(road, kLetter, u"en"_s) && tabTo(road.shell, u"pack-fact"_s); },
       [](Road& road) {
         Workbench* open = road.shell.state.workbench();
         const QString before = open->pack();
         // The menu is a window of its own: its keys come once it is open,
         // Down to the first pack other than the document's, then Return.
         QTimer::singleShot(0, [before] {
           for (int step = 0; step < 20; ++step) {
             press(Qt::Key_Down);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             if (!menu || !menu->activeAction() || menu->activeAction()->data().toString() != before) break;
           }
           press(Qt::Key_Return);
         });
         if (!press(Qt::Key_Return)) return false;
         // A closed menu leaves no window active here; a window system
         // gives the activation back to the window beneath, as this does.
         QApplication::setActiveWindow(&road.shell.window);
         return within([&] { return open->pack() != before && !open->busy(); });
       },
       u"pack-fact"_s, {}},
      {"Protect all, nothing left waiting", [](Road& road) { return aDocument(road, kTwoWaiting, u"de"_s); },
       protectAll, u"workspace-original-text"_s, {}},
      {"Protect all, one word refused",
       [](Road& road) {
         road.core.putInFront<RefusesTheFirstAnswer>();
         return aDocument(road, kTwoWaiting, u"de"_s);
       },
       protectAll, u"review-list"_s, {}},
      {"Connect in the local form",
       [](Road& road) {
         if (!anEmptyWorkspace(road) || !enterOn(road.shell, u"settings-door"_s) ||
             !enterOn(road.shell, u"settings-room-ai"_s)) {
           return false;
         }
         QWidget* local = nullptr;
         if (!within([&] { return (local = road.shell.find(u"connect-form-local"_s)) != nullptr; })) return false;
         auto* address = local->findChild<QLineEdit*>(u"connect-address"_s);
         address->setFocus();
         return within([&] { return address->hasFocus(); });
       },
       [](Road& road) {
         press(Qt::Key_A, Qt::ControlModifier);
         type(road.fake.url());
         // On to the form's own Connect, which goes before anything past it.
         return enterOn(road.shell, u"connect-go"_s) &&
                within([&] { return road.shell.ground.home()->providers().front().connected(); });
       },
       u"connect-forget"_s, u"connect-form-local"_s},
      {"unlocking with no document",
       [](Road& road) {
         if (!anEmptyWorkspace(road)) return false;
         const auto locked = testing::awaited(api::vaultLock());
         return locked && *locked && readAgain(road) &&
                within([&] { return road.shell.view->shownScreen() == ShellScreen::vault; });
       },
       [](Road& road) {
         return unlockWithThePassphrase(road) &&
                within([&] { return road.shell.view->shownScreen() == ShellScreen::workspace; });
       },
       u"the-way-in-add"_s, {}},
      {"unlocking from a document, and back to it",
       [](Road& road) {
         return aDocument(road, kLetter, u"en"_s) && lockedBeneathADocument(road) &&
                enterOn(road.shell, u"vault-fact"_s) &&
                within([&] { return road.shell.view->shownScreen() == ShellScreen::vault; });
       },
       [](Road& road) {
         return unlockWithThePassphrase(road) &&
                within([&] { return road.shell.find(u"vault-search"_s) != nullptr; }) &&
                enterOn(road.shell, u"vault-back"_s) &&
                within([&] { return road.shell.view->shownScreen() == ShellScreen::workspace; });
       },
       u"workspace-original-text"_s, {}},
      {"a kept document opened",
       [](Road& road) {
         if (!anEmptyWorkspace(road)) return false;
         const auto session = testing::awaited(api::openSession(std::nullopt, u"en"_s));
         if (!session || !*session) return false;
         const auto row = testing::awaited(api::conversationBegin(u"Rent"_s, **session));
         const auto read =
             testing::awaited(api::importDocument(**session, u"letter.txt"_s, kLetter.toUtf8(), DocumentKind::txt));
         if (!row || !*row || !read || !*read) return false;
         const auto kept = testing::awaited(api::keptDocuments((*row)->id()));
         if (!kept || !*kept || (*kept)->isEmpty() || !readAgain(road)) return false;
         const QString link = u"kept-%1-%2"_s.arg((*row)->id()).arg((*kept)->front().label());
         return enterOn(road.shell, u"settings-door"_s) && tabTo(road.shell, link);
       },
       [](Road& road) {
         return press(Qt::Key_Return) && within([&] {
                  return road.shell.state.documentIsPresent() && !road.shell.state.settingsOpen();
                });
       },
       u"workspace-original-text"_s, {}},
  };
  return cases;
}

}  // namespace

class FocusAfterAnActionTest : public testing::WindowRoadTestCase {
  Q_OBJECT

 private slots:
  void theKeysStayWhereTheUserIs_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("language");
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      for (std::size_t i = 0; i < everyCase().size(); ++i) {
        QTest::addRow("%s, %s", everyCase()[i].name, qPrintable(language)) << static_cast<int>(i) << language;
      }
    }
  }

  void theKeysStayWhereTheUserIs() {
    QFETCH(int, index);
    QFETCH(QString, language);
    const Case& c = everyCase()[static_cast<std::size_t>(index)];
    testing::speak(language);
    testing::TheWholeWindow whole;
    QVERIFY(whole.ready());
    Road road{whole.shell, core_, whole.fake};
    QVERIFY2(c.arrange(road), "the road to the action");
    QVERIFY2(c.act(road), "the action");
    // The keys settle once the screens the action changed are shown.
    QTRY_COMPARE(focusedKey(), c.keys);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused->isVisible());
    QVERIFY(focused->isEnabled());
    if (!c.within.isEmpty()) QVERIFY(whole.shell.find(c.within)->isAncestorOf(focused));
    // And they stay there.
    QCoreApplication::processEvents();
    QCOMPARE(focusedKey(), c.keys);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::FocusAfterAnActionTest)
#include "focus_after_an_action_test.moc"
