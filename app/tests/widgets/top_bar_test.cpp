// The top bar and the profile switcher on the real core: what the bar shows
// with nothing open, a question alone and a document; the page menu; the
// vault fact, locked and unlocked, whose menu locks the vault in the core;
// the pack fact's value and menu, a switch of pack that rescans, and the fact
// disabled meanwhile; the report copied to an emptied clipboard; the chip
// of the open conversation; the bar walked by Tab; and the switcher's rows
// as profiles are switched, made and renamed.
#include "screens/top_bar/fact.h"
#include "screens/top_bar/profile_switcher.h"
#include "screens/top_bar/top_bar.h"

#include "controls_support.h"
#include "open_workbench_support.h"
#include "core/session_state/ground.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/copy_report_button.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/settings_door.h"
#include "widgets/conversation_view/conversation_view.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kLetter = u"Dear Peter Braun,\nIBAN DE89 3704 0044 0532 0130 00\n"_s;
// Three pages, by form feeds.
const QString kThreePages = u"First page, Peter Braun.\n\fSecond page, Anna Schneider.\n\fThird page.\n"_s;
const QString kPassphrase = u"a passphrase of some length"_s;

using testing::english;

template <class T>
bool finished(Task<T>& task) {
  return QTest::qWaitFor([&] { return task.isDone(); }, testing::coreWaitMs);
}

struct Shown {
  Ground ground;
  std::unique_ptr<Workbench> workbench;
  TopBar* bar = nullptr;
  std::unique_ptr<testing::InAWindow> window;
  QList<quint32> pagesChosen;
  int vaultOpened = 0;
  int vaultLocked = 0;

  bool show(TopBarActions actions = {}) {
    auto refreshed = ground.refresh();
    if (!finished(refreshed)) return false;
    actions.goToPage = [this](quint32 page) { pagesChosen << page; };
    actions.onOpenVault = [this] { ++vaultOpened; };
    if (!actions.lockTheVault) actions.lockTheVault = [this] { ++vaultLocked; };
    actions.toTheSettings = [] {};
    bar = new TopBar(english(), workbench.get(), ground, std::move(actions));
    window = std::make_unique<testing::InAWindow>(bar, 1300);
    return window->shown();
  }
  template <class W>
  W* find(const QString& key) const {
    return bar->findChild<W*>(key);
  }
  bool visible(const QString& key) const {
    const QWidget* widget = find<QWidget>(key);
    return widget && widget->isVisible();
  }
};

int formsAsked = 0;

// The profile form as the core would fill it: a new profile named "Ost", or
// the row renamed with " (old)" after its name.
Task<std::optional<ProfileRow>> formAsTheCoreFillsIt(QWidget* over, std::optional<ProfileRow> row,
                                                     std::optional<quint32> session) {
  Q_UNUSED(over);
  ++formsAsked;
  if (row) {
    const QString name = row->name() + u" (old)"_s;
    const auto renamed = co_await api::renameProfile(row->id(), name);
    if (!renamed) co_return std::nullopt;
    co_return ProfileRow(row->id(), name, row->languages());
  }
  const auto id = co_await api::createProfile(u"Ost"_s, session);
  if (!id) co_return std::nullopt;
  co_return ProfileRow(*id, u"Ost"_s, {});
}

}  // namespace

class TopBarTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  // What the bar shows by what is open.
  void byWhatIsOpen() {
    struct Case {
      const char* name;
      std::optional<QString> document;  // none: nothing open; empty: a question alone
      QString file;
      bool product, docName, ai, pack;
      QString pages;
    };
    const QList<Case> cases{
        {"nothing open", std::nullopt, {}, true, false, false, false, {}},
        {"a question alone", u""_s, {}, true, false, true, true, {}},
        {"one page", kLetter, u"letter.txt"_s, false, true, true, true, english().onePage()},
        {"three pages", kThreePages, u"letter.txt"_s, false, true, true, true, english().pagesCount(3)},
        {"no name", kLetter, u""_s, false, true, true, true, english().onePage()},
    };
    for (const Case& c : cases) {
      Shown shown;
      if (c.document) {
        shown.workbench =
            c.document->isEmpty() ? testing::aWorkbenchWithNothingIn() : testing::aWorkbenchOver(*c.document, u"en"_s, c.file);
        QVERIFY2(shown.workbench, c.name);
      }
      QVERIFY2(shown.show(), c.name);
      QVERIFY2(shown.visible(u"top-bar-product"_s) == c.product, c.name);
      QVERIFY2(shown.visible(u"top-bar-name"_s) == c.docName, c.name);
      QVERIFY2(shown.visible(u"vault-fact"_s), c.name);
      QVERIFY2(shown.visible(u"top-bar-q-pdf"_s), c.name);
      QVERIFY2(shown.visible(u"settings-door"_s), c.name);
      QVERIFY2(!shown.visible(u"profile-door"_s), c.name);
      QVERIFY2(shown.visible(u"pack-fact"_s) == c.pack, c.name);
      QVERIFY2(shown.visible(u"top-bar-ai"_s) == c.ai, c.name);
      QVERIFY2(shown.visible(u"top-bar-report"_s) == c.ai, c.name);
      QVERIFY2(shown.visible(u"top-bar-pages"_s) == !c.pages.isEmpty(), c.name);
      if (!c.pages.isEmpty()) QVERIFY2(shown.find<QLabel>(u"top-bar-pages"_s)->text() == c.pages, c.name);
      const bool pageMenu = c.pages == english().pagesCount(3);
      QVERIFY2(shown.visible(u"top-bar-pages-menu"_s) == pageMenu, c.name);
      if (pageMenu) {
        QCOMPARE(shown.bar->pageMenu()->actions().size(), 3);
        shown.bar->pageMenu()->actions().at(1)->trigger();
        QCOMPARE(shown.pagesChosen, QList<quint32>{2});
      }
      if (c.docName) {
        const QString name = c.file.isEmpty() ? english().typedText() : c.file;
        QVERIFY2(shown.find<QLabel>(u"top-bar-name"_s)->accessibleName() == name, c.name);
      }
      QVERIFY2(quillet::testing::controlsBreakingTheRule(shown.window->window).isEmpty(),
               qPrintable(quillet::testing::controlsBreakingTheRule(shown.window->window).join(u"; "_s)));
    }
  }

  // Locked, the vault fact goes to the vault screen; unlocked, its menu's
  // lock locks the vault in the core. With a document open, a vault locked
  // since the document was read shows locked all the same and goes to the
  // vault screen, not to a menu that locks it again.
  void theVaultFact_data() {
    QTest::addColumn<bool>("withADocument");
    QTest::newRow("nothing open") << false;
    QTest::newRow("a document open") << true;
  }

  void theVaultFact() {
    QFETCH(bool, withADocument);
    AWAIT_VALUE(made, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(made);
    Shown shown;
    if (withADocument) {
      shown.workbench = testing::aWorkbenchOver(kLetter, u"en"_s, u"letter.txt"_s);
      QVERIFY(shown.workbench);
    }
    Ground* ground = &shown.ground;
    TopBarActions actions;
    actions.lockTheVault = [ground] { ground->lockVault().detach(); };
    QVERIFY(shown.show(std::move(actions)));
    auto* vault = shown.find<Fact>(u"vault-fact"_s);
    QCOMPARE(vault->value(), english().vaultIsUnlocked());
    QCOMPARE(vault->accessibleName(), english().sourceVault() + u": "_s + english().vaultIsUnlocked());
    QTest::keyClick(vault, Qt::Key_Space);
    QTRY_VERIFY(shown.bar->vaultMenu()->isVisible());
    // Enter opens it as Space does.
    shown.bar->vaultMenu()->hide();
    QTest::keyClick(vault, Qt::Key_Return);
    QTRY_VERIFY(shown.bar->vaultMenu()->isVisible());
    QCOMPARE(shown.bar->vaultMenu()->actions().size(), 2);
    QCOMPARE(shown.bar->vaultMenu()->actions().at(1)->data().toString(), u"lock"_s);
    shown.bar->vaultMenu()->actions().at(1)->trigger();
    shown.bar->vaultMenu()->hide();
    AWAIT_COMPARE(vault->value(), english().vaultIsLocked());
    QVERIFY(core_.sent().contains(u"vaultLock"_s));
    QTest::mouseClick(vault, Qt::LeftButton);
    QCOMPARE(shown.vaultOpened, 1);
    QTest::keyClick(vault, Qt::Key_Return);
    QCOMPARE(shown.vaultOpened, 2);
    QVERIFY(!shown.bar->vaultMenu()->isVisible());
  }

  // The pack fact names the document's language; its menu switches the pack
  // in the core, and the fact waits while the document is scanned again.
  void thePackFact() {
    Shown shown;
    shown.workbench = testing::aWorkbenchOver(kLetter, u"de"_s);
    QVERIFY(shown.workbench);
    QVERIFY(shown.show());
    auto* pack = shown.find<Fact>(u"pack-fact"_s);
    QCOMPARE(pack->value(), testing::isolated(shown.ground.languageName(u"de"_s)));
    QVERIFY(pack->isEnabled());
    QMenu* menu = shown.bar->packMenu();
    QAction* english_ = nullptr;
    for (QAction* entry : menu->actions()) {
      if (entry->data().toString() == u"en"_s) english_ = entry;
      if (entry->data().toString() == u"de"_s) QVERIFY(entry->isChecked());
    }
    QVERIFY(english_);
    QVERIFY(!english_->isChecked());
    core_.forgetSent();
    english_->trigger();
    QVERIFY(shown.workbench->busy());
    QVERIFY(!pack->isEnabled());
    // The switch, then the rescan that follows it; the fact waits for both.
    AWAIT_VERIFY2(core_.sent().contains(u"returningDocument"_s), qPrintable(core_.sent().join(u", "_s)));
    AWAIT_VERIFY(pack->isEnabled());
    QCOMPARE(shown.workbench->pack(), u"en"_s);
    QVERIFY(core_.sent().contains(u"switchPack"_s));
    QVERIFY(core_.sent().indexOf(u"scan"_s) > core_.sent().indexOf(u"switchPack"_s));
    QCOMPARE(pack->value(), testing::isolated(shown.ground.languageName(u"en"_s)));
  }

  // The report goes onto a clipboard emptied first.
  void theReportIsCopied() {
    Shown shown;
    shown.workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(shown.workbench);
    QVERIFY(shown.show());
    QGuiApplication::clipboard()->setText(u"something left there"_s);
    auto expected = shown.workbench->reportText();
    const auto report = testing::awaited(expected);
    QVERIFY(report && *report);
    QTest::mouseClick(shown.find<QWidget>(u"top-bar-report"_s), Qt::LeftButton);
    AWAIT_COMPARE(QGuiApplication::clipboard()->text(), **report);
  }

  // With a conversation open the bar names it by the shared chip, in place
  // of the page count: its tooltip and spoken name, and a tap, Space or
  // Enter opening what the open conversation exchanged, not another's.
  void theOpenConversationsChip() {
    AWAIT_VALUE(made, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(made);
    AWAIT_VALUE(earlier, api::conversationBegin(u"Rent"_s, std::nullopt));
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    AWAIT_VALUE(open, api::conversationBegin(u"Deposit"_s, session));
    QVERIFY(earlier.id() != open.id());
    Shown shown;
    shown.workbench = testing::aWorkbenchOver(kLetter, u"en"_s, u"letter.txt"_s);
    QVERIFY(shown.workbench);
    QVERIFY(shown.show());
    QCOMPARE(shown.ground.openConversation(), std::optional(open.id()));
    QVERIFY(shown.visible(u"the-open-session"_s));
    QVERIFY(!shown.visible(u"top-bar-pages"_s));
    auto* chip = shown.find<QAbstractButton>(u"open-this-conversation"_s);
    QVERIFY(chip && chip->isVisible());
    QCOMPARE(chip->accessibleName(), u"Deposit"_s);
    QCOMPARE(chip->toolTip(), english().sessionNamesAreThisSessions(static_cast<int>(open.id())));
    QVERIFY(chip->focusPolicy() & Qt::TabFocus);

    const auto press = [&](int how) {
      switch (how) {
        case 0: QTest::mouseClick(chip, Qt::LeftButton); break;
        case 1: QTest::keyClick(chip, Qt::Key_Space); break;
        default: QTest::keyClick(chip, Qt::Key_Return); break;
      }
    };
    QWidget* window = &shown.window->window;
    for (int how = 0; how < 3; ++how) {
      press(how);
      ConversationView* view = nullptr;
      AWAIT_VERIFY((view = window->findChild<ConversationView*>()) != nullptr);
      QVERIFY(view->findChild<QLabel*>(u"the-conversation-name"_s));
      QCOMPARE(view->findChild<QLabel*>(u"the-conversation-name"_s)->text(), u"Deposit"_s);
      if (Overlay* overlay = Overlay::topmostIn(window)) overlay->closeOverlay();
      QTRY_VERIFY(window->findChild<ConversationView*>() == nullptr);
    }
    QVERIFY(quillet::testing::controlsBreakingTheRule(*window).isEmpty());
  }

  // Tab walks the bar's controls in reading order, right to left too.
  void walkedByTab() {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      Shown shown;
      shown.workbench = testing::aWorkbenchOver(kThreePages);
      QVERIFY(shown.workbench);
      QVERIFY(shown.show());
      shown.window->window.setLayoutDirection(direction);
      shown.window->window.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&shown.window->window));
      shown.find<QWidget>(u"pack-fact"_s)->setFocus();
      QStringList walked;
      for (int i = 0; i < 6; ++i) {
        walked << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      QCOMPARE(walked, (QStringList{u"pack-fact"_s, u"vault-fact"_s, u"top-bar-q-pdf"_s, u"top-bar-pages-menu"_s,
                                    u"top-bar-ai"_s, u"top-bar-report"_s}));
    }
  }

  // The switcher: none active at first; switching to a profile and back
  // reaches the core; a profile made stands last and is the session's; a
  // rename replaces its row in place.
  void theProfileSwitcher() {
    AWAIT_VALUE(made, api::vaultCreateWithPassphrase(kPassphrase));
    Q_UNUSED(made);
    AWAIT_VALUE(first, api::createProfile(u"Müller GmbH"_s, std::nullopt));
    AWAIT_VALUE(second, api::createProfile(u"Berg AG"_s, std::nullopt));
    Shown shown;
    shown.workbench = testing::aWorkbenchOver(kLetter);
    QVERIFY(shown.workbench);
    QVERIFY(shown.show());
    formsAsked = 0;
    const ProfileForms forms = formAsTheCoreFillsIt;
    std::optional<Answering<bool>> answering;
    ProfileSwitcher* switcher = nullptr;
    ask<bool>(shown.bar, [&](Answering<bool> given) {
      answering = given;
      switcher = new ProfileSwitcher(english(), *shown.workbench, shown.ground, forms, given);
      return switcher;
    });
    QVERIFY(switcher);
    const auto button = [&](const QString& key) { return switcher->findChild<QButton*>(key); };
    QTRY_VERIFY(button(u"profile-row-everywhere-switch"_s));
    QCOMPARE(button(u"profile-row-everywhere-switch"_s)->label(), english().profileActive());
    QVERIFY(!button(u"profile-row-everywhere-switch"_s)->isEnabled());
    QCOMPARE(switcher->profiles().size(), 2);
    QCOMPARE(button(u"profile-row-"_s + first + u"-switch"_s)->label(), english().profileSwitch());

    QTest::mouseClick(button(u"profile-row-"_s + first + u"-switch"_s), Qt::LeftButton);
    AWAIT_COMPARE(shown.workbench->profile(), std::optional<QString>(first));
    QTRY_VERIFY(button(u"profile-row-everywhere-switch"_s) && button(u"profile-row-everywhere-switch"_s)->isEnabled());
    QVERIFY(core_.sent().contains(u"switchProfile"_s));
    QTest::mouseClick(button(u"profile-row-everywhere-switch"_s), Qt::LeftButton);
    AWAIT_COMPARE(shown.workbench->profile(), std::nullopt);

    QTest::mouseClick(button(u"profile-create"_s), Qt::LeftButton);
    AWAIT_COMPARE(switcher->profiles().size(), 3);
    QCOMPARE(switcher->profiles().last().name(), u"Ost"_s);
    AWAIT_COMPARE(shown.workbench->profile(), std::optional(switcher->profiles().last().id()));

    QTRY_VERIFY(button(u"profile-row-"_s + first + u"-rename"_s));
    QTest::mouseClick(button(u"profile-row-"_s + first + u"-rename"_s), Qt::LeftButton);
    AWAIT_COMPARE(switcher->profiles().first().name(), u"Müller GmbH (old)"_s);
    QCOMPARE(switcher->profiles().at(1).id(), second);
    QCOMPARE(formsAsked, 2);
    QVERIFY(quillet::testing::controlsBreakingTheRule(*switcher).isEmpty());
    answering->give(true);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TopBarTest)
#include "top_bar_test.moc"
