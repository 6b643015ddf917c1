// The vault screen on the real core: no vault, a locked one and an unlocked
// one; the protected words counted in the bar, and what its forms make; the search that waits for
// the last key; the profile filter; new identities and profiles; the
// identity opened, reloaded, failing to read and closed by locking; the
// passphrase changed in a dialog that closes itself; Back and Escape.
#include "screens/vault/vault_screen.h"

#include "controls_support.h"
#include "core/messages.h"
#include "core/session_state/ground.h"
#include "screens/vault/entity_detail.h"
#include "screens/vault/identity_list_model.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "support/what_is_cut.h"
#include "vault_support.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/dialog_card.h"

#include "bridge/api.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::english;

// Counts the show events a widget is sent by the window system.
struct FormShows : QObject {
  int spontaneous = 0;
  explicit FormShows(QWidget* form) { form->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && event->spontaneous()) ++spontaneous;
    return QObject::eventFilter(watched, event);
  }
};

struct Shown {
  Ground ground;
  testing::TestWindow window;
  VaultScreen* screen;
  int backs = 0;

  explicit Shown(const AppLocalizations& sentences = english(), QSize size = {1000, 760})
      : window(size), screen(new VaultScreen(sentences, ground, [this] { ++backs; })) {
    window.setLayoutDirection(sentences.textDirection());
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(screen);
  }
  // Shown, with the picture read as the shell reads it before.
  bool up(bool refreshFirst = true) {
    if (refreshFirst) {
      auto refreshed = ground.refresh();
      if (!QTest::qWaitFor([&] { return refreshed.isDone(); }, testing::coreWaitMs)) return false;
    }
    return window.up();
  }
  template <class T = QWidget>
  T* find(const QString& key) const {
    return window.findChild<T*>(key);
  }
  bool visible(const QString& key) const {
    QWidget* w = find(key);
    return w && w->isVisibleTo(&window);
  }
  QString status() const { return find<QLabel>(u"vault-status"_s)->text(); }
  QListView* list() const { return find<QListView>(u"identity-list"_s); }
  // The keys of the tiles listed, while the list shows.
  QStringList tiles() const {
    QStringList keys;
    if (!list()->isVisibleTo(&window)) return keys;
    for (int row = 0; row < list()->model()->rowCount(); ++row)
      keys << list()->model()->index(row, 0).data(IdentityListModel::keyRole).toString();
    keys.sort();
    return keys;
  }
  void clickTile(const QString& key) const {
    const QModelIndexList found = list()->model()->match(list()->model()->index(0, 0), IdentityListModel::keyRole, key,
                                                         1, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(found.first()).center());
  }
};

QString tileKey(quint32 id) { return u"identity-%1"_s.arg(id); }

}  // namespace

class VaultScreenTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  // Before anything is read the screen offers a new vault; created, it
  // shows the empty vault; Back and Escape leave.
  void noVaultYet() {
    Shown shown;
    QVERIFY(shown.up(false));
    QCOMPARE(shown.status(), english().notCreatedOnThisDevice());
    QCOMPARE(shown.find<QLabel>(u"vault-closed-heading"_s)->text(), english().thereIsNoVaultYet());
    QVERIFY(shown.visible(u"vault-key-form"_s));
    QVERIFY(!shown.visible(u"lock-vault"_s) && !shown.visible(u"change-passphrase"_s));

    QTest::keyClicks(shown.find<QLineEdit>(u"passphrase-first"_s), testing::kVaultPassphrase);
    QTest::keyClicks(shown.find<QLineEdit>(u"passphrase-second"_s), testing::kVaultPassphrase);
    QTest::keyClick(shown.find<QLineEdit>(u"passphrase-second"_s), Qt::Key_Return);
    AWAIT_COMPARE(shown.status(), u"0 identities · 0 values"_s);
    QTRY_VERIFY(shown.visible(u"vault-search"_s));
    QVERIFY(shown.visible(u"lock-vault"_s) && shown.visible(u"change-passphrase"_s));
    QVERIFY(shown.visible(u"identities-empty"_s));
    QTRY_VERIFY(shown.find(u"vault-search"_s)->hasFocus());
    QVERIFY2(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty(),
             qPrintable(quillet::testing::controlsBreakingTheRule(shown.window).join(u"; "_s)));

    shown.find<QButton>(u"vault-back"_s)->click();
    QCOMPARE(shown.backs, 1);
    QTest::keyClick(shown.find(u"vault-search"_s), Qt::Key_Escape);
    QCOMPARE(shown.backs, 2);
  }

  void aLockedVault() {
    QVERIFY(testing::anUnlockedVault());
    AWAIT_DONE(api::vaultLock());
    Shown shown;
    QVERIFY(shown.up());
    QCOMPARE(shown.status(), english().vaultIsLocked());
    QCOMPARE(shown.find<QLabel>(u"vault-closed-heading"_s)->text(), english().theVaultIsLocked());
    QVERIFY(!shown.find(u"passphrase-second"_s));
    QVERIFY(!shown.visible(u"lock-vault"_s) && !shown.visible(u"change-passphrase"_s));
    QTest::keyClicks(shown.find<QLineEdit>(u"passphrase-first"_s), testing::kVaultPassphrase);
    QTest::keyClick(shown.find<QLineEdit>(u"passphrase-first"_s), Qt::Key_Return);
    AWAIT_VERIFY(shown.visible(u"vault-search"_s));
  }

  // Typing goes into the passphrase as soon as the form shows: for a new
  // vault, and for a locked one, as after a restart. When the window comes
  // back by itself (minimised, then restored), the focus stays where the
  // user had moved it.
  void thePassphraseHasTheFocus() {
    struct Case {
      const char* name;
      bool locked;
    };
    const Case cases[] = {{"no vault yet", false}, {"a locked vault", true}};
    for (const Case& c : cases) {
      QVERIFY2(core_.endTest() && core_.beginTest(), c.name);
      if (c.locked) {
        QVERIFY2(testing::anUnlockedVault(), c.name);
        AWAIT_DONE(api::vaultLock());
      }
      Shown shown;
      QVERIFY2(shown.up(), c.name);
      QVERIFY2(shown.visible(u"vault-key-form"_s), c.name);
      QTRY_VERIFY2(QApplication::focusWidget() == shown.find(u"passphrase-first"_s), c.name);

      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* movedTo = QApplication::focusWidget();
      QVERIFY2(movedTo && movedTo != shown.find(u"passphrase-first"_s), c.name);
      QWidget* form = shown.find(u"vault-key-form"_s);
      FormShows shows(form);
      shown.window.showMinimized();
      QTRY_VERIFY2(shown.window.isMinimized(), c.name);
      shown.window.showNormal();
      QTRY_VERIFY2(!shown.window.isMinimized(), c.name);
      QTRY_VERIFY2(shows.spontaneous > 0, c.name);
      const QWidget* focused = shown.window.focusWidget();
      QVERIFY2(focused == movedTo, qPrintable(u"%1: the focus went to %2"_s.arg(
                                       QLatin1StringView(c.name), focused ? focused->objectName() : u"nothing"_s)));
    }
  }

  // Two keys within the delay search once, for both, after the last.
  void theSearchWaitsForTheLastKey() {
    QVERIFY(testing::anUnlockedVault());
    QVERIFY(testing::anIdentity(u"Client Nordstern"_s));
    Shown shown;
    QVERIFY(shown.up());
    AWAIT_COMPARE(shown.tiles().size(), 1);
    auto& notes = core_.putInFront<testing::NotesVaultCalls>();
    auto* search = shown.find<QLineEdit>(u"vault-search"_s);
    QTest::keyClick(search, Qt::Key_A);
    QVERIFY(shown.screen->searchTimer().isActive());
    QCOMPARE(shown.screen->searchTimer().interval(), 180);
    QTest::keyClick(search, Qt::Key_B);
    QVERIFY(notes.of(u"searchVault"_s).isEmpty());
    AWAIT_COMPARE(notes.of(u"searchVault"_s), QStringList{u"searchVault «ab»"_s});
    AWAIT_COMPARE(
        shown.find<QLabel>(u"identities-empty"_s) ? shown.find<QLabel>(u"identities-empty"_s)->text() : QString(),
        english().nothingMatchesQuery(messages::theirOwnWord(u"ab"_s)));
  }

  // A profile filter hides what belongs everywhere; All lists it again; a
  // new profile becomes the filter; no profile, no chips.
  void theProfileFilter() {
    QVERIFY(testing::anUnlockedVault());
    const auto everywhere = testing::anIdentity(u"Anna"_s);
    QVERIFY(everywhere);
    Shown shown;
    QVERIFY(shown.up());
    AWAIT_COMPARE(shown.tiles(), QStringList{tileKey(*everywhere)});
    QVERIFY(!shown.visible(u"filter-all"_s));
    QVERIFY(!shown.visible(u"new-profile"_s));
    QVERIFY(!shown.status().contains(u"protected"_s));

    const auto profile = testing::aProfile(u"Nordstern"_s);
    QVERIFY(profile);
    const auto inProfile = testing::anIdentity(u"Berg"_s, EntityKind::person, profile);
    QVERIFY(inProfile);
    auto refreshed = shown.screen->reload();
    AWAIT_TASK(refreshed);
    auto home = shown.ground.refresh();
    AWAIT_TASK(home);
    QTRY_VERIFY(shown.visible(u"filter-all"_s));
    QCOMPARE(shown.tiles().size(), 2);
    shown.find<QAbstractButton>(u"filter-"_s + *profile)->click();
    QTRY_COMPARE(shown.tiles(), QStringList{tileKey(*inProfile)});
    shown.find<QAbstractButton>(u"filter-all"_s)->click();
    QTRY_COMPARE(shown.tiles().size(), 2);

    shown.find<QButton>(u"new-profile"_s)->click();
    DialogCard* form = shown.window.dialog();
    QVERIFY(form);
    QTest::keyClicks(form->findChild<QLineEdit*>(u"profile-name"_s), u"Berg and Sons"_s);
    form->findChild<QButton*>(u"create-it"_s)->click();
    AWAIT_VERIFY(shown.screen->profileFilter() && *shown.screen->profileFilter() != *profile);
    QTRY_VERIFY(shown.visible(u"identities-empty"_s));
  }

  // The bar counts the words the vault remembers as protected only once
  // there are some: a letter read while the vault is open leaves its IBAN
  // and address there.
  void theProtectedWordsAreCountedOnlyAboveNought() {
    QVERIFY(testing::anUnlockedVault());
    struct Case {
      const char* name;
      QString letter;
      bool counted;
    };
    const Case cases[] = {
        {"nothing read yet", QString(), false},
        {"a letter read", u"Pay to IBAN DE89 3704 0044 0532 0130 00\nWrite to anna.schneider@example.com\n"_s, true},
    };
    for (const Case& c : cases) {
      if (!c.letter.isEmpty()) {
        AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
        AWAIT_VALUE(read, api::importDocument(session, u"letter.txt"_s, c.letter.toUtf8(), DocumentKind::txt));
        QVERIFY2(!read.marks().isEmpty(), c.name);
      }
      AWAIT_VALUE(vault, api::vaultSnapshot());
      QVERIFY2((vault.protectedWords() > 0) == c.counted, c.name);
      QStringList said{english().identitiesCount(vault.identities()), english().valuesCount(vault.values())};
      if (c.counted) said << english().protectedWordsCount(vault.protectedWords());
      Shown shown;
      QVERIFY2(shown.up(), c.name);
      AWAIT_COMPARE(shown.status(), said.join(u" · "_s));
    }
  }

  // A new identity opens at once; a cancelled form only reloads; Back from
  // the identity shows the list; locking with it open shows the locked view.
  void identitiesOpenAndClose() {
    QVERIFY(testing::anUnlockedVault());
    Shown shown;
    QVERIFY(shown.up());
    AWAIT_VERIFY(shown.visible(u"new-identity"_s));
    shown.find<QButton>(u"new-identity"_s)->click();
    shown.window.dialog()->findChild<QButton*>(u"cancel"_s)->click();
    QTRY_VERIFY(!shown.window.dialog());
    QCoreApplication::processEvents();
    QVERIFY(!shown.screen->openIdentity());

    shown.find<QButton>(u"new-identity"_s)->click();
    QTest::keyClicks(shown.window.dialog()->findChild<QLineEdit*>(u"identity-name"_s), u"Client Nordstern"_s);
    QTest::keyClick(shown.window.dialog()->findChild<QLineEdit*>(u"identity-name"_s), Qt::Key_Return);
    AWAIT_VERIFY(shown.screen->detail());
    QCOMPARE(shown.screen->detail()->card().name(), u"Client Nordstern"_s);
    QCOMPARE(shown.find<QButton>(u"vault-back"_s)->label(), english().allIdentities());
    QCOMPARE(shown.tiles().size(), 0);

    QTest::keyClick(shown.screen->detail(), Qt::Key_Escape);
    QTRY_VERIFY(shown.visible(u"vault-search"_s));
    QCOMPARE(shown.backs, 0);
    QTRY_COMPARE(shown.tiles().size(), 1);
    shown.clickTile(shown.tiles().first());
    AWAIT_VERIFY(shown.screen->detail());

    shown.find<QButton>(u"lock-vault"_s)->click();
    AWAIT_COMPARE(shown.find<QLabel>(u"vault-closed-heading"_s)->text(), english().theVaultIsLocked());
    QTRY_VERIFY(shown.visible(u"vault-closed-heading"_s));
    QVERIFY(!shown.screen->openIdentity());
    QTRY_VERIFY(!shown.screen->detail());
  }

  // What the screen's own forms make is counted in the bar at once, while
  // the identity they made is open and once back at the list.
  void theBarCountsWhatTheFormsMake() {
    QVERIFY(testing::anUnlockedVault());
    Shown shown;
    QVERIFY(shown.up());
    AWAIT_COMPARE(shown.status(), english().identitiesCount(0) + u" · "_s + english().valuesCount(0));
    struct Case {
      const char* name;
      const char* button;  // in the screen; it opens a form with one field
      const char* field;
      QString typed;
      quint32 identities, values;
    };
    const Case cases[] = {
        {"an identity", "new-identity", "identity-name", u"Client Nordstern"_s, 1, 0},
        {"a value of it", "add-a-value", "value-text", u"Anna Schneider"_s, 1, 1},
    };
    for (const Case& c : cases) {
      const QString counted = english().identitiesCount(c.identities) + u" · "_s + english().valuesCount(c.values);
      AWAIT_VERIFY2(shown.visible(QString::fromLatin1(c.button)), c.name);
      shown.find<QButton>(QString::fromLatin1(c.button))->click();
      QLineEdit* field = nullptr;
      QTRY_VERIFY2(shown.window.dialog() &&
                       (field = shown.window.dialog()->findChild<QLineEdit*>(QString::fromLatin1(c.field))),
                   c.name);
      QTest::keyClicks(field, c.typed);
      QTest::keyClick(field, Qt::Key_Return);
      AWAIT_VERIFY2(!shown.window.dialog() && shown.screen->detail(), c.name);
      AWAIT_COMPARE(shown.status(), counted);
    }
    shown.find<QButton>(u"vault-back"_s)->click();
    QTRY_VERIFY(shown.visible(u"vault-search"_s));
    QTRY_COMPARE(shown.tiles().size(), 1);
    QCOMPARE(shown.status(), english().identitiesCount(1) + u" · "_s + english().valuesCount(1));
  }

  // A click, Return, Enter or Space opens a tile; the keys walk the list
  // from the first tile, and Escape in it leaves the screen.
  void theTilesOpenByMouseAndKeys() {
    QVERIFY(testing::anUnlockedVault());
    QList<quint32> ids;
    for (const QString& name : {u"Anna"_s, u"Berg"_s, u"Carl"_s}) {
      const auto id = testing::anIdentity(name);
      QVERIFY(id);
      ids << *id;
    }
    struct Case {
      const char* what;
      std::optional<Qt::Key> key;
    };
    const Case cases[] = {{"click", std::nullopt}, {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter},
                          {"Space", Qt::Key_Space}};
    for (const Case& c : cases) {
      Shown shown;
      QVERIFY(shown.up());
      AWAIT_COMPARE(shown.tiles().size(), 3);
      QListView* list = shown.list();
      QCOMPARE(list->accessibleName(), english().allIdentities());
      if (c.key) {
        list->setFocus(Qt::TabFocusReason);
        QVERIFY2(list->currentIndex().row() == 0, c.what);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, *c.key);
      } else {
        shown.clickTile(tileKey(ids[1]));
      }
      AWAIT_VERIFY2(shown.screen->detail(), c.what);
      QVERIFY2(shown.screen->detail()->card().name() == u"Berg"_s, c.what);
      QCOMPARE(shown.backs, 0);
    }
    Shown shown;
    QVERIFY(shown.up());
    AWAIT_COMPARE(shown.tiles().size(), 3);
    shown.list()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shown.list(), Qt::Key_Escape);
    QCOMPARE(shown.backs, 1);
  }

  // Walking a list longer than the window keeps the tile with the focus in
  // sight, down to the last and back to the first.
  void theFocusedTileStaysInSight() {
    QVERIFY(testing::anUnlockedVault());
    for (int i = 1; i <= 30; ++i) QVERIFY(testing::anIdentity(u"Client %1"_s.arg(i)));
    Shown shown;
    QVERIFY(shown.up());
    AWAIT_COMPARE(shown.tiles().size(), 30);
    auto* scroll = shown.find<QScrollArea>(u"vault-list-scroll"_s);
    QListView* list = shown.list();
    const auto inSight = [&] {
      const QRect tile = list->visualRect(list->currentIndex());
      const QRect shownPart(list->viewport()->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
      return shownPart.contains(tile);
    };
    // Once the scrolled page has grown to hold every tile.
    QTRY_VERIFY(scroll->widget()->height() > list->height());
    list->setFocus(Qt::TabFocusReason);
    struct Case {
      const char* what;
      Qt::Key key;
      int row;
    };
    const Case cases[] = {{"End", Qt::Key_End, 29}, {"Up", Qt::Key_Up, 28}, {"Home", Qt::Key_Home, 0},
                          {"Down", Qt::Key_Down, 1}};
    for (const Case& c : cases) {
      QTest::keyClick(list, c.key);
      QVERIFY2(list->currentIndex().row() == c.row, c.what);
      QVERIFY2(inSight(), c.what);
    }
  }

  // However much was taught, the rules take at most their share of the
  // screen and scroll within it: the identities stay in sight at 1280×720,
  // in Arabic as in English.
  void theIdentitiesStayInSightUnderTheRules() {
    QVERIFY(testing::anUnlockedVault());
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    QVERIFY(identity);
    for (int i = 0; i < 7; ++i) QVERIFY(testing::aValue(*identity, u"Person Number %1"_s.arg(i)));
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      Shown shown(testing::catalogueOf(language), {1280, 720});
      QVERIFY(shown.up());
      AWAIT_COMPARE(shown.tiles().size(), 1);
      auto* rules = shown.find<QScrollArea>(u"privacy-rules-scroll"_s);
      // They need more than their share.
      QTRY_VERIFY2(rules->widget()->height() > rules->viewport()->height(), qPrintable(language));
      QVERIFY2(rules->verticalScrollBar()->isVisible(), qPrintable(language));
      auto* scroll = shown.find<QScrollArea>(u"vault-list-scroll"_s);
      // Read once the list's layout, which is posted, has placed the tile.
      const auto tileInSight = [&] {
        const QRect inSight(scroll->viewport()->mapTo(&shown.window, QPoint(0, 0)), scroll->viewport()->size());
        const QRect tile = shown.list()->visualRect(shown.list()->model()->index(0, 0));
        const QRect tileOnScreen(shown.list()->viewport()->mapTo(&shown.window, tile.topLeft()), tile.size());
        return !tile.isEmpty() && inSight.contains(tileOnScreen) && shown.window.rect().contains(tileOnScreen);
      };
      QTRY_VERIFY2(tileInSight(), qPrintable(language));
    }
  }

  // With one identity, or a few and two profiles to filter by, the rules
  // take what the identities leave: the first of the values taught stands
  // whole, its buttons too, at 1280×720 in every language, and no text of
  // the list view is cut.
  void theFirstTaughtValueStandsWhole_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("identities");
    for (const char* language : {"en", "de", "fr", "ar"}) {
      for (int identities : {1, 3}) {
        QTest::addRow("%s, %d identities", language, identities) << QString::fromLatin1(language) << identities;
      }
    }
  }

  void theFirstTaughtValueStandsWhole() {
    QFETCH(QString, language);
    QFETCH(int, identities);
    QVERIFY(testing::anUnlockedVault());
    if (identities > 1) {
      QVERIFY(testing::aProfile(u"Nordstern GmbH"_s));
      QVERIFY(testing::aProfile(u"Berg AG"_s));
    }
    for (int n = 0; n < identities; ++n) {
      const auto identity = testing::anIdentity(u"Client %1"_s.arg(n));
      QVERIFY(identity);
      for (int i = 0; i < 7 - 2 * n; ++i) QVERIFY(testing::aValue(*identity, u"Person %1 Number %2"_s.arg(n).arg(i)));
    }
    Shown shown(testing::catalogueOf(language), {1280, 720});
    QVERIFY(shown.up());
    AWAIT_COMPARE(shown.tiles().size(), identities);
    auto* rules = shown.find<QScrollArea>(u"privacy-rules-scroll"_s);
    QTRY_VERIFY(!rules->widget()->findChildren<QWidget*>(QRegularExpression(u"^taught-value-\\d+$"_s)).isEmpty());
    QWidget* first = rules->widget()->findChildren<QWidget*>(QRegularExpression(u"^taught-value-\\d+$"_s)).first();
    const auto whole = [&] {
      const QRect inSight(rules->viewport()->mapTo(&shown.window, QPoint(0, 0)), rules->viewport()->size());
      return inSight.contains(QRect(first->mapTo(&shown.window, QPoint(0, 0)), first->size()));
    };
    QTRY_VERIFY2(whole(), qPrintable(language));
    // Read once the tiles' posted layout has run.
    QStringList cut;
    QTRY_VERIFY2((cut = testing::textsCut(*shown.screen) + testing::widgetsCut(*shown.screen)).isEmpty(),
                 qPrintable(cut.join(u"; "_s)));
  }

  // An identity opened shows its value cards whole at 1280×720, their
  // buttons too, in every language.
  void anIdentityShowsWhole_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en", "de", "fr", "ar"}) QTest::newRow(language) << QString::fromLatin1(language);
  }

  void anIdentityShowsWhole() {
    QFETCH(QString, language);
    QVERIFY(testing::anUnlockedVault());
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    QVERIFY(identity);
    for (int i = 0; i < 3; ++i) QVERIFY(testing::aValue(*identity, u"Person Number %1"_s.arg(i)));
    Shown shown(testing::catalogueOf(language), {1280, 720});
    QVERIFY(shown.up());
    AWAIT_COMPARE(shown.tiles().size(), 1);
    auto opened = shown.screen->openEntity(*identity);
    AWAIT_VERIFY(opened.isDone() && shown.screen->detail());
    QTRY_VERIFY(shown.screen->detail()->isVisible());
    const QStringList cut = testing::textsCut(*shown.screen) + testing::widgetsCut(*shown.screen);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_s)));
  }

  // An identity that cannot be read leaves the progress mark and the strip.
  void aFailedReadKeepsTheProgressMark() {
    QVERIFY(testing::anUnlockedVault());
    Shown shown;
    QVERIFY(shown.up());
    // The screen's own first read ends before this one, so it cannot clear
    // the strip after the failure.
    auto read = shown.ground.readVault();
    AWAIT_TASK(read);
    QVERIFY(shown.ground.rules());
    auto opened = shown.screen->openEntity(999);
    AWAIT_TASK(opened);
    QVERIFY(shown.visible(u"identity-progress"_s));
    QVERIFY(shown.ground.trouble());
    QTRY_VERIFY(shown.visible(u"vault-trouble"_s));
    QCOMPARE(shown.find<Trouble>(u"vault-trouble"_s)->text(), *shown.ground.trouble());
    shown.find<QButton>(u"vault-back"_s)->click();
    QTRY_VERIFY(shown.visible(u"vault-search"_s));
  }

  // The new passphrase opens the vault and the old one no longer does; the
  // dialog closes itself.
  void changingThePassphrase() {
    QVERIFY(testing::anUnlockedVault());
    Shown shown;
    QVERIFY(shown.up());
    QTRY_VERIFY(shown.visible(u"change-passphrase"_s));
    shown.find<QButton>(u"change-passphrase"_s)->click();
    DialogCard* sheet = shown.window.dialog();
    QVERIFY(sheet);
    const QString wanted = u"another passphrase"_s;
    QTest::keyClicks(sheet->findChild<QLineEdit*>(u"passphrase-first"_s), testing::kVaultPassphrase);
    QTest::keyClicks(sheet->findChild<QLineEdit*>(u"passphrase-second"_s), wanted);
    QTest::keyClicks(sheet->findChild<QLineEdit*>(u"passphrase-third"_s), wanted);
    QTest::keyClick(sheet->findChild<QLineEdit*>(u"passphrase-third"_s), Qt::Key_Return);
    AWAIT_VERIFY(!shown.window.dialog());
    AWAIT_DONE(api::vaultLock());
    AWAIT_API_ERROR(old, api::vaultUnlockWithPassphrase(testing::kVaultPassphrase), ApiError_VaultAuthenticationFailed);
    AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(wanted));
    QVERIFY(unlocked.is<VaultUnlockOutcome_Unlocked>());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::VaultScreenTest)
#include "vault_screen_test.moc"
