// The settings panel on the real core: which room it opens at, the tabs
// (which stand still as the room changes), the keys that close it, the
// steppers' steps and bounds, every save sending the whole record with only
// the stepped field changed (and no vault location),
// the rooms while no home snapshot is read, the privacy and vault rooms
// as the vault and the providers' keys stand, and a session's exchanges.
#include "settings_panel_support.h"

#include "controls_support.h"
#include "conversation_support.h"
#include "screens/settings/sessions_room.h"
#include "screens/settings/settings_blocks.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "support/what_is_cut.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/conversation_view/conversation_view.h"
#include "widgets/conversation_view/the_open_session.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"
#include "bridge/settings_copies.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::ShownPanel;

// Keeps every settings record the app saved.
class KeepsSavedSettings : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  mutable QList<Settings> saved;

  Pending<CallResult<Settings>> qCoreApiSaveSettings(const Settings& settings) const override {
    saved << settings;
    return ForwardingBridgeApi::qCoreApiSaveSettings(settings);
  }
};

// Without a vault the core keeps settings for the whole run: they go back
// as they were when the test ends, however it ends.
class SettingsPutBack {
 public:
  SettingsPutBack() : before_(testing::settingsNow()) {}
  ~SettingsPutBack() {
    if (before_) testing::awaited(api::saveSettings(withPreferences(*before_, {})));
  }
  const std::optional<Settings>& before() const { return before_; }

 private:
  std::optional<Settings> before_;
};

bool setPreferences(const PreferenceChange& change) {
  const std::optional<Settings> now = testing::settingsNow();
  if (!now) return false;
  const auto saved = testing::awaited(api::saveSettings(withPreferences(*now, change)));
  return saved && *saved;
}

// The fields the core keeps: where the vault lies and whether the settings
// hold for this run only are the core's report, not what was saved.
Settings stored(const Settings& s) {
  return Settings(s.originalPanePercent(), s.columnsInStep(), s.safeColumnOpen(), s.reviewPanelWide(), s.scanOnImport(),
                  s.revealSeconds(), s.autoLockMinutes(), s.packId(), s.language(), s.firstRunCompleted(), false,
                  std::nullopt);
}

}  // namespace

class SettingsPanelTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  void opensAtTheRoomItIsGiven() {
    struct Case {
      const char* name;
      std::optional<SettingsRoom> given;
      SettingsRoom shown;
      const char* roomKey;
      const char* tabKey;
    };
    const Case cases[] = {
        {"no room", std::nullopt, SettingsRoom::sessions, "settings-sessions-room", "settings-room-sessions"},
        {"the AI room", SettingsRoom::ai, SettingsRoom::ai, "settings-ai-room", "settings-room-ai"},
        {"the vault room", SettingsRoom::vault, SettingsRoom::vault, "settings-vault-room", "settings-room-vault"},
        {"the language room", SettingsRoom::language, SettingsRoom::language, "settings-language-room",
         "settings-room-language"},
    };
    for (const Case& c : cases) {
      ShownPanel shown;
      QVERIFY2(shown.open(c.given), c.name);
      QVERIFY2(shown.panel->room() == c.shown, c.name);
      QVERIFY2(shown.shows(QString::fromLatin1(c.roomKey)), c.name);
      QCOMPARE(shown.panel->width(), 480);
      // The chosen tab is the warm one.
      for (const char* tab : {"settings-room-ai", "settings-room-privacy", "settings-room-language",
                              "settings-room-vault", "settings-room-sessions"}) {
        const bool chosen = qstrcmp(tab, c.tabKey) == 0;
        QVERIFY2(shown.find<QAbstractButton>(QString::fromLatin1(tab))->isChecked() == chosen, tab);
      }
    }
  }

  // A panel opened again starts from the room the shell gives, whatever the
  // last one showed.
  void reopeningStartsFromTheShellsRoom() {
    {
      ShownPanel first;
      QVERIFY(first.open(SettingsRoom::privacy));
      QTest::mouseClick(first.find<QAbstractButton>(u"settings-room-vault"_s), Qt::LeftButton);
      QVERIFY(first.panel->room() == SettingsRoom::vault);
      QVERIFY(first.shows(u"settings-vault-room"_s));
      QVERIFY(!first.find(u"settings-privacy-room"_s));
    }
    ShownPanel again;
    QVERIFY(again.open(SettingsRoom::privacy));
    QVERIFY(again.panel->room() == SettingsRoom::privacy);
  }

  // Open over other controls, the panel takes the keys at its chosen tab,
  // and Tab and Shift+Tab go round its own controls, never beneath it.
  void theKeysStayInThePanel() {
    for (const bool forwards : {true, false}) {
      ShownPanel shown;
      auto* beneath = new QPushButton(u"beneath"_s, &shown.window);
      beneath->show();
      beneath->setFocus();
      QVERIFY(shown.open(SettingsRoom::privacy));
      QVERIFY(QTest::qWaitForWindowActive(&shown.window));
      auto* chosen = shown.find<QAbstractButton>(u"settings-room-privacy"_s);
      QTRY_COMPARE(QApplication::focusWidget(), chosen);
      QSet<QWidget*> reached;
      for (int presses = 0; presses < 60; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, forwards ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* now = QApplication::focusWidget();
        QVERIFY2(now && shown.panel->isAncestorOf(now), qPrintable(now ? now->objectName() : u"nothing"_s));
        reached.insert(now);
      }
      QVERIFY(reached.contains(chosen));
      QVERIFY(reached.contains(shown.find(u"settings-room-ai"_s)));
    }
  }

  void escapeAndTheDoorClose() {
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::privacy));
    auto* tab = shown.find<QAbstractButton>(u"settings-room-ai"_s);
    tab->setFocus();
    QTRY_VERIFY(tab->hasFocus());
    QTest::keyClick(tab, Qt::Key_Escape);
    QCOMPARE(shown.closed, 1);
    auto* door = shown.find<QAbstractButton>(u"settings-door"_s);
    QVERIFY(door);
    QTest::mouseClick(door, Qt::LeftButton);
    QCOMPARE(shown.closed, 2);
  }

  // The tabs stand still while the room changes, in English and in Arabic:
  // each is as wide as its title at the chosen tab's weight.
  void theTabsStayWhereTheyAre() {
    const QStringList tabs{u"settings-room-ai"_s, u"settings-room-privacy"_s, u"settings-room-language"_s,
                           u"settings-room-vault"_s, u"settings-room-sessions"_s};
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      ShownPanel shown;
      QVERIFY(shown.open(SettingsRoom::sessions, std::nullopt, language));
      const auto places = [&] {
        QList<QRect> rects;
        for (const QString& tab : tabs) {
          const QWidget* button = shown.find(tab);
          rects << QRect(button->mapTo(shown.panel, QPoint(0, 0)), button->size());
        }
        return rects;
      };
      const QList<QRect> before = places();
      for (const QString& tab : tabs) {
        const QByteArray where = (language + u", "_s + tab).toLatin1();
        QTest::mouseClick(shown.find<QAbstractButton>(tab), Qt::LeftButton);
        QVERIFY2(shown.find<QAbstractButton>(tab)->isChecked(), where.constData());
        // Once the row has been laid out for the new weights.
        QTRY_COMPARE(shown.find(tab)->width(), shown.find(tab)->sizeHint().width());
        QVERIFY2(places() == before, where.constData());
      }
    }
  }

  // The arrows walk the tabs in reading order; Enter opens the one in focus.
  void theArrowsWalkTheTabs() {
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      ShownPanel shown;
      QVERIFY(shown.open(SettingsRoom::ai, std::nullopt, language));
      auto* ai = shown.find<QAbstractButton>(u"settings-room-ai"_s);
      ai->setFocus();
      QTRY_VERIFY(ai->hasFocus());
      const Qt::Key forward = language == u"ar" ? Qt::Key_Left : Qt::Key_Right;
      QTest::keyClick(ai, forward);
      auto* privacy = shown.find<QAbstractButton>(u"settings-room-privacy"_s);
      QVERIFY2(privacy->hasFocus(), qPrintable(language));
      QTest::keyClick(privacy, Qt::Key_Return);
      QVERIFY(shown.panel->room() == SettingsRoom::privacy);
      QVERIFY(shown.shows(u"settings-privacy-room"_s));
    }
  }

  void aStepperStepsByTheValue() {
    struct Case {
      quint32 value;
      int direction;
      quint32 minimum, maximum, expected;
    };
    const Case cases[] = {
        {19, +1, 3, 300, 20}, {20, +1, 3, 300, 25}, {20, -1, 3, 300, 15},  {60, +1, 3, 300, 75},
        {60, -1, 3, 300, 45}, {295, +1, 3, 300, 300}, {15, -1, 0, 240, 14}, {15, +1, 0, 240, 16},
        {3, -1, 3, 300, 3},   {1, -1, 0, 240, 0},     {240, +1, 0, 240, 240}, {59, +1, 0, 240, 64},
    };
    for (const Case& c : cases) {
      const QByteArray where = QByteArray::number(c.value) + (c.direction > 0 ? " +" : " -");
      QVERIFY2(steppedValue(c.value, c.direction, c.minimum, c.maximum) == c.expected, where.constData());
    }
  }

  void aStepperOffersOnlyWhatItsBoundsAllow() {
    struct Case {
      quint32 value, minimum, maximum;
      bool minus, plus;
    };
    const Case cases[] = {{3, 3, 300, false, true}, {300, 3, 300, true, false}, {20, 3, 300, true, true},
                          {0, 0, 240, false, true}, {240, 0, 240, true, false}};
    for (const Case& c : cases) {
      NumberCard card(u"stepper"_s, {.value = c.value, .title = u"T"_s, .unit = u"u"_s, .explanation = u"E"_s,
                                     .minimum = c.minimum, .maximum = c.maximum});
      card.show();
      QVERIFY(QTest::qWaitForWindowExposed(&card));
      QSignalSpy asked(&card, &NumberCard::changeAsked);
      const QByteArray where = QByteArray::number(c.value);
      QVERIFY2(card.minus()->isEnabled() == c.minus, where.constData());
      QVERIFY2(card.plus()->isEnabled() == c.plus, where.constData());
      QVERIFY(card.findChild<QLabel*>(u"stepper-value"_s)->text() == QString::number(c.value));
      QTest::mouseClick(card.minus(), Qt::LeftButton);
      QTest::mouseClick(card.plus(), Qt::LeftButton);
      QCOMPARE(asked.count(), int(c.minus) + int(c.plus));
    }
  }

  // Each press saves the whole record the home snapshot had, with only the
  // stepped field changed and no vault location; the control then shows
  // what the core kept.
  void eachStepSavesTheWholeRecord() {
    struct Case {
      const char* name;
      SettingsRoom room;
      const char* key;
      PreferenceChange start;
      const char* button;
      quint32 expected;
    };
    const Case cases[] = {
        {"reveal 19 +", SettingsRoom::privacy, "reveal-seconds", {.revealSeconds = 19}, "plus", 20},
        {"reveal 20 -", SettingsRoom::privacy, "reveal-seconds", {.revealSeconds = 20}, "minus", 15},
        {"reveal 60 +", SettingsRoom::privacy, "reveal-seconds", {.revealSeconds = 60}, "plus", 75},
        {"reveal 295 +", SettingsRoom::privacy, "reveal-seconds", {.revealSeconds = 295}, "plus", 300},
        {"lock 15 -", SettingsRoom::vault, "auto-lock-minutes", {.autoLockMinutes = 15}, "minus", 14},
        {"lock 60 -", SettingsRoom::vault, "auto-lock-minutes", {.autoLockMinutes = 60}, "minus", 45},
    };
    const SettingsPutBack putBack;
    QVERIFY(putBack.before());
    for (const Case& c : cases) {
      QVERIFY2(setPreferences(c.start), c.name);
      const std::optional<Settings> before = testing::settingsNow();
      QVERIFY(before);
      auto& keeps = core_.putInFront<KeepsSavedSettings>();
      ShownPanel shown;
      QVERIFY(shown.open(c.room));
      const QString key = QString::fromLatin1(c.key);
      QTest::mouseClick(shown.find<QButton>(key + u'-' + QString::fromLatin1(c.button)), Qt::LeftButton);
      AWAIT_COMPARE(keeps.saved.size(), 1);
      const bool reveal = key == u"reveal-seconds";
      const Settings wanted = withPreferences(
          *before, reveal ? PreferenceChange{.revealSeconds = c.expected} : PreferenceChange{.autoLockMinutes = c.expected});
      QVERIFY2(keeps.saved.front() == wanted, c.name);
      QVERIFY(!keeps.saved.front().vaultLocation());
      // The value shown follows the save's reply; then read back through the
      // core: only that field moved.
      AWAIT_COMPARE(shown.find<QLabel>(key + u"-value"_s)->text(), QString::number(c.expected));
      const std::optional<Settings> after = testing::settingsNow();
      QVERIFY(after);
      QVERIFY2(stored(*after) == stored(wanted), c.name);
      QVERIFY(core_.endTest() && core_.beginTest());
    }
  }

  void theSwitchSavesTheOtherValue() {
    const SettingsPutBack putBack;
    QVERIFY(setPreferences({.scanOnImport = true}));
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::privacy));
    auto* toggle = shown.find<QAbstractButton>(u"scan-on-arrival"_s);
    QVERIFY(toggle && toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    AWAIT_VERIFY(!shown.find<QAbstractButton>(u"scan-on-arrival"_s)->isChecked());
    QCOMPARE(testing::settingsNow()->scanOnImport(), false);
  }

  // Without a home snapshot the rooms offer no setting at all.
  void noHomeSnapshotOffersNoSetting() {
    struct Case {
      SettingsRoom room;
      QStringList shown;
      QStringList absent;
    };
    const Case cases[] = {
        {SettingsRoom::privacy, {u"settings-nothing-read"_s}, {u"scan-on-arrival"_s, u"reveal-seconds"_s}},
        {SettingsRoom::language, {u"settings-nothing-read"_s}, {u"settings-app-language"_s, u"settings-the-guide"_s}},
        {SettingsRoom::vault, {u"settings-q-vault"_s, u"credential-none"_s}, {u"auto-lock-minutes"_s}},
        {SettingsRoom::ai, {u"manual-ai"_s}, {u"provider-openai"_s, u"local-ai"_s}},
        {SettingsRoom::sessions, {u"sessions-vault-shut"_s}, {u"settings-new-session"_s}},
    };
    for (const Case& c : cases) {
      ShownPanel shown;
      QVERIFY(shown.open(c.room, std::nullopt, u"en"_s, false));
      for (const QString& key : c.shown) QVERIFY2(shown.shows(key), qPrintable(key));
      for (const QString& key : c.absent) QVERIFY2(!shown.find(key), qPrintable(key));
    }
  }

  // Without a vault, the settings hold for this run only, and the privacy
  // room says so above the switch; the vault room reads "None" and where a
  // vault would be.
  void withoutAVault() {
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::privacy));
    QVERIFY(shown.ground.home()->settings().thisRunOnly());
    QVERIFY(shown.shows(u"settings-this-run-only"_s));
    QTest::mouseClick(shown.find<QAbstractButton>(u"settings-room-vault"_s), Qt::LeftButton);
    const AppLocalizations en = testing::catalogueOf(u"en"_s);
    QCOMPARE(shown.find<QLabel>(u"settings-vault-state"_s)->text(), en.vaultIsNone());
    if (shown.ground.home()->settings().vaultLocation()) {
      QVERIFY(shown.find<QWidget>(u"settings-vault-location"_s)->findChild<QLabel*>()->text() == en.aVaultHereWouldBeIn());
    }
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(u"a passphrase of some length"_s));
    Q_UNUSED(created);
    QVERIFY(shown.refresh());
    AWAIT_COMPARE(shown.find<QLabel>(u"settings-vault-state"_s)->text(), en.unlockedWithIdentities(0));
    if (shown.ground.home()->settings().vaultLocation()) {
      QVERIFY(shown.find<QWidget>(u"settings-vault-location"_s)->findChild<QLabel*>()->text() == en.yourVaultIsIn());
    }
    QTest::mouseClick(shown.find<QAbstractButton>(u"settings-room-privacy"_s), Qt::LeftButton);
    QVERIFY(!shown.find(u"settings-this-run-only"_s));
  }

  // Every text of every room shows whole in a 1280×720 window, in English,
  // in the languages whose words run longest, and in Arabic: among them the
  // core's version in the head, and the auto-lock unit with what 0 means.
  void everyTextShowsWhole() {
    for (const QString& language : {u"en"_s, u"de"_s, u"fr"_s, u"ar"_s}) {
      for (SettingsRoom room : {SettingsRoom::ai, SettingsRoom::privacy, SettingsRoom::language, SettingsRoom::vault,
                                SettingsRoom::sessions}) {
        ShownPanel shown;
        QVERIFY(shown.open(room, std::nullopt, language));
        shown.window.resize(1280, 720);
        QTRY_COMPARE(shown.panel->height(), 720);
        const QStringList cut = testing::textsCut(*shown.panel) + testing::widgetsCut(*shown.panel);
        QVERIFY2(cut.isEmpty(),
                 qPrintable(language + u" room "_s + QString::number(int(room)) + u": "_s + cut.join(u"; "_s)));
        if (room != SettingsRoom::vault) continue;
        QVERIFY2(shown.find<QLabel>(u"auto-lock-minutes-unit"_s)->text() ==
                     testing::catalogueOf(language).minutesUnusedZeroIsNever(),
                 qPrintable(language));
      }
    }
  }

  // Every control carries a key and a name, in both directions.
  void everyControlIsNamed() {
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      for (SettingsRoom room : {SettingsRoom::ai, SettingsRoom::privacy, SettingsRoom::language, SettingsRoom::vault,
                                SettingsRoom::sessions}) {
        ShownPanel shown;
        QVERIFY(shown.open(room, std::nullopt, language));
        const QStringList faults = quillet::testing::controlsBreakingTheRule(*shown.panel);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; ")));
      }
    }
  }

  // An exchange kept after Ground read the sessions: the conversation that
  // the open-session chip shows from Ground's row counts the one turn it
  // lists, and the session's row reads the same once the room reads again,
  // and still once another conversation is the open one.
  void oneExchangeReadsAsOneInBothPlaces() {
    const auto begun = testing::aConversationBegun(u"a passphrase of some length"_s);
    QVERIFY(begun);
    ShownPanel shown;
    QVERIFY(shown.open(SettingsRoom::sessions));
    QCOMPARE(shown.ground.openSessionRow()->exchanges(), 0u);
    QVERIFY(testing::anExchangeIn(begun->session));
    const AppLocalizations english = testing::catalogueOf(u"en"_s);

    TheOpenSession chip(english, shown.ground, &shown.window);
    QTest::mouseClick(chip.chip(), Qt::LeftButton);
    ConversationView* view = nullptr;
    QTRY_VERIFY((view = shown.window.findChild<ConversationView*>()) != nullptr);
    QCOMPARE(view->findChildren<QWidget*>(u"the-conversation-turn"_s).size(), 1);
    const auto* facts = view->findChild<QLabel*>(u"the-conversation-facts"_s);
    QVERIFY(facts);
    QVERIFY2(facts->text().endsWith(u" · 1 exchange"_s), qPrintable(facts->text()));
    Overlay::topmostIn(&shown.window)->closeOverlay();
    QTRY_VERIFY(!shown.window.findChild<ConversationView*>());

    QVERIFY(shown.refresh());
    const std::optional<ConversationRow> row = shown.ground.openSessionRow();
    QVERIFY(row);
    QCOMPARE(row->exchanges(), 1u);
    const auto caption = [&] {
      const QWidget* shownRow = shown.find(u"session-row-"_s + QString::number(row->id()));
      const auto* label = shownRow ? shownRow->findChild<QLabel*>(u"session-caption"_s) : nullptr;
      return label ? label->text() : QString();
    };
    QTRY_COMPARE(caption(), english.theOneYouAreIn(whenItBegan(row->time()), u"1 exchange"_s));

    AWAIT_VALUE(other, api::conversationBegin(u"Deposit"_s, begun->session));
    QVERIFY(shown.refresh());
    QCOMPARE(shown.ground.openConversation(), std::optional(other.id()));
    QTRY_COMPARE(caption(), whenItBegan(row->time()) + u" · 1 exchange"_s);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::SettingsPanelTest)
#include "settings_panel_test.moc"
