// The privacy rules panel on the real core with an unlocked vault: the
// counts and the first five tiles, the teach button alone when no rule was
// taught, a kind the home snapshot does not name, forgetting for a profile
// or everywhere after a confirmation, a rule taught through the sheet, the
// counts read anew after each, and a taught value revealed in its own tile
// that keeps its reveal while the panel follows other changes.
#include "screens/vault/privacy_rules_panel.h"

#include "controls_support.h"
#include "core/reveal_hold.h"
#include "core/session_state/ground.h"
#include "screens/shell/vault_forget_sheets.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "vault_support.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/dialog_card.h"

#include "bridge/api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::english;

// Names no kind of a person, and says every taught value was taught at an
// unknown time.
class TaughtAtNoTime : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  Pending<CallResult<HomeSnapshot>> qCoreApiHomeSnapshot() const override {
    Pending<CallResult<HomeSnapshot>> relayed;
    ForwardingBridgeApi::qCoreApiHomeSnapshot().then(QCoreApplication::instance(),
                                                     [relayed](const CallResult<HomeSnapshot>& read) {
      if (!read) return relayed.complete(read);
      const HomeSnapshot& h = *read;
      QList<KindRow> kinds;
      for (const KindRow& row : h.kinds()) {
        if (row.kind() != Kind::person) kinds << row;
      }
      relayed.complete(HomeSnapshot(h.revision(), h.vaultState(), h.identities(), h.values(), h.profiles(),
                                    h.packs(), h.providers(), h.settings(), kinds));
    });
    return relayed;
  }
  Pending<CallResult<PrivacyRulesSnapshot>> qCoreApiPrivacyRulesSnapshot() const override {
    Pending<CallResult<PrivacyRulesSnapshot>> relayed;
    ForwardingBridgeApi::qCoreApiPrivacyRulesSnapshot().then(
        QCoreApplication::instance(), [relayed](const CallResult<PrivacyRulesSnapshot>& read) {
          if (!read) return relayed.complete(read);
          QList<TaughtValueRow> values;
          for (const TaughtValueRow& v : read->taughtValues()) {
            values << TaughtValueRow(v.entity(), v.entityName(), v.value(), v.kind(), v.profile(), v.profileName(),
                                     v.spellings(), 0, v.detail(), v.source());
          }
          const PrivacyRulesSnapshot& s = *read;
          relayed.complete(PrivacyRulesSnapshot(s.revision(), s.profile(), values, s.taughtExceptions(),
                                                s.labelRules(), s.ruleSets(), s.languages(), s.unlocked()));
        });
    return relayed;
  }
};

struct Shown {
  Ground ground;
  testing::TestWindow window;
  QPointer<PrivacyRulesPanel> panel;
  QList<quint32> opened;

  bool show(std::optional<ForgetAsking> asking = std::nullopt, const AppLocalizations& sentences = english()) {
    auto refreshed = ground.refresh();
    if (!QTest::qWaitFor([&] { return refreshed.isDone(); }, testing::coreWaitMs)) return false;
    auto read = ground.readVault();
    if (!QTest::qWaitFor([&] { return read.isDone(); }, testing::coreWaitMs)) return false;
    panel = new PrivacyRulesPanel(sentences, ground, [this](quint32 entity) { opened << entity; },
                                  asking ? *asking : plainForgetAsking(sentences));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(panel);
    column->addStretch(1);
    return window.up();
  }
  template <class T = QWidget>
  T* find(const QString& key) const {
    return window.findChild<T*>(key);
  }
  QString count(const QString& key) const { return find<QLabel>(key)->text(); }
  QStringList tiles(const QString& prefix) const {
    QStringList keys;
    for (QWidget* w : window.findChildren<QWidget*>(QRegularExpression(u"^"_s + prefix + u"\\d+$"_s))) {
      if (w->isVisibleTo(&window)) keys << w->objectName();
    }
    return keys;
  }
  // Answers the open confirmation.
  void confirm() { window.dialog()->findChild<QButton*>(u"forget-it"_s)->click(); }
};

}  // namespace

class PrivacyRulesPanelTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  void init() {
    RealCoreTestCase::init();
    QVERIFY(testing::anUnlockedVault());
  }

  // Seven values: the count says 7, five tiles show. No rule: only the
  // teach button. No exception: the sentence that says so.
  void countsAndTheFirstFive() {
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    QVERIFY(identity);
    for (int i = 0; i < 7; ++i) QVERIFY(testing::aValue(*identity, u"Person Number %1"_s.arg(i)));
    Shown shown;
    QVERIFY(shown.show());
    QCOMPARE(shown.count(u"count-values"_s), u"7"_s);
    QCOMPARE(shown.count(u"count-rules"_s), u"0"_s);
    QCOMPARE(shown.count(u"count-exceptions"_s), u"0"_s);
    QCOMPARE(shown.tiles(u"taught-value-"_s).size(), 5);
    QVERIFY(shown.tiles(u"taught-rule-"_s).isEmpty());
    QVERIFY(shown.find(u"teach-a-rule"_s)->isVisibleTo(&shown.window));
    QVERIFY(shown.find(u"no-exceptions"_s)->isVisibleTo(&shown.window));
    QVERIFY(!shown.find(u"no-taught-values"_s)->isVisibleTo(&shown.window));
    QVERIFY2(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty(),
             qPrintable(quillet::testing::controlsBreakingTheRule(shown.window).join(u"; "_s)));
  }

  // A kind the home snapshot does not name reads "…"; a time of 0 is
  // unknown.
  void anUnnamedKindAndAnUnknownDay() {
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    QVERIFY(identity);
    const auto value = testing::aValue(*identity, u"Anna Berg"_s);
    QVERIFY(value);
    core_.putInFront<TaughtAtNoTime>();
    Shown shown;
    QVERIFY(shown.show());
    auto* tile = shown.find(u"taught-value-%1"_s.arg(*value));
    QVERIFY(tile);
    const QString first = english().kindScopeTaughtOn(u"…"_s, english().everywhere(), english().taughtOnUnknown());
    bool found = false;
    for (QLabel* label : tile->findChildren<QLabel*>()) found = found || label->text() == first;
    QVERIFY2(found, qPrintable(first));
  }

  // A kind is named in the window's language where the catalogue has a word
  // for it; the others only in the core's English.
  void kindNamesInTheWindowsLanguage() {
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    QVERIFY(identity);
    struct Value {
      Kind kind;
      QString text;
      std::optional<quint32> number;
    };
    QList<Value> values{{Kind::person, u"Anna Berg"_s, {}},
                        {Kind::company, u"Nordstern GmbH"_s, {}},
                        {Kind::email, u"anna@nordstern.example"_s, {}}};
    for (Value& v : values) {
      v.number = testing::aValue(*identity, v.text, v.kind);
      QVERIFY(v.number);
    }
    const AppLocalizations arabic = testing::catalogueOf(u"ar"_s);
    struct Case {
      const char* name;
      const AppLocalizations& sentences;
      QStringList kinds;  // in the order of the values
    };
    const Case cases[] = {
        {"English", english(), {u"Person"_s, u"Company"_s, u"E-mail"_s}},
        {"Arabic", arabic, {arabic.kindPerson(), arabic.kindCompany(), u"E-mail"_s}},
    };
    for (const Case& c : cases) {
      Shown shown;
      QVERIFY2(shown.show(std::nullopt, c.sentences), c.name);
      for (qsizetype i = 0; i < values.size(); ++i) {
        auto* tile = shown.find(u"taught-value-%1"_s.arg(*values[i].number));
        QVERIFY2(tile, c.name);
        const QString head = c.kinds[i] + u" · "_s + c.sentences.everywhere() + u" · "_s;
        bool found = false;
        for (QLabel* label : tile->findChildren<QLabel*>()) found = found || label->text().startsWith(head);
        QVERIFY2(found, qPrintable(head));
      }
    }
  }

  // A value for every profile is forgotten everywhere, one in a profile
  // there only; each after a confirmation, and the count is read anew.
  void forgettingAfterAConfirmation() {
    const auto profile = testing::aProfile(u"Nordstern"_s);
    QVERIFY(profile);
    const auto everywhere = testing::anIdentity(u"Anna"_s);
    const auto inProfile = testing::anIdentity(u"Berg"_s, EntityKind::person, profile);
    QVERIFY(everywhere && inProfile);
    const auto a = testing::aValue(*everywhere, u"Anna Berg"_s);
    const auto b = testing::aValue(*inProfile, u"Bernd Berg"_s);
    QVERIFY(a && b);
    auto& notes = core_.putInFront<testing::NotesVaultCalls>();
    Shown shown;
    QVERIFY(shown.show());
    QCOMPARE(shown.count(u"count-values"_s), u"2"_s);
    struct Case {
      const char* name;
      quint32 entity;
      quint32 value;
      QString label;
      QString reach;
      QString countAfter;
    };
    const Case cases[] = {
        {"everywhere", *everywhere, *a, english().forgetEverywhere(), u"everywhere"_s, u"1"_s},
        {"in its profile", *inProfile, *b, english().forgetFromThisProfile(), u"here"_s, u"0"_s},
    };
    for (const Case& c : cases) {
      auto* forget = shown.find<QButton>(u"taught-forget-%1"_s.arg(c.value));
      QVERIFY2(forget, c.name);
      QVERIFY2(forget->label() == c.label, c.name);
      forget->click();
      QVERIFY2(shown.window.dialog(), c.name);
      shown.window.dialog()->findChild<QButton*>(u"cancel"_s)->click();
      QTRY_VERIFY(!shown.window.dialog());
      QCoreApplication::processEvents();
      QVERIFY2(notes.of(u"forgetValue"_s).isEmpty(), c.name);
      forget->click();
      shown.confirm();
      AWAIT_COMPARE(shown.count(u"count-values"_s), c.countAfter);
      QVERIFY2(notes.of(u"forgetValue"_s) ==
                   QStringList{u"forgetValue %1 %2 %3"_s.arg(c.entity).arg(c.value).arg(c.reach)},
               qPrintable(notes.calls.join(u"; "_s)));
      notes.calls.clear();
    }
    QVERIFY(shown.find(u"no-taught-values"_s)->isVisibleTo(&shown.window));
  }

  // With the why sheet's confirmations, as the shell gives them: the full
  // sheet, whose Cancel forgets nothing and whose confirmation does.
  void theFullSheetAsksAsWell() {
    const auto anna = testing::anIdentity(u"Anna"_s);
    QVERIFY(anna);
    const auto value = testing::aValue(*anna, u"Anna Berg"_s);
    QVERIFY(value);
    auto& notes = core_.putInFront<testing::NotesVaultCalls>();
    Shown shown;
    QVERIFY(shown.show(theForgetSheets(english())));
    auto* forget = shown.find<QButton>(u"taught-forget-%1"_s.arg(*value));
    QVERIFY(forget);
    forget->click();
    AWAIT_VERIFY(shown.window.dialog() && shown.window.dialog()->findChild<QButton*>(u"forget-confirm"_s));
    shown.window.dialog()->findChild<QButton*>(u"cancel"_s)->click();
    QTRY_VERIFY(!shown.window.dialog());
    QCoreApplication::processEvents();
    QVERIFY(notes.of(u"forgetValue"_s).isEmpty());
    forget->click();
    AWAIT_VERIFY(shown.window.dialog() && shown.window.dialog()->findChild<QButton*>(u"forget-confirm"_s));
    shown.window.dialog()->findChild<QButton*>(u"forget-confirm"_s)->click();
    AWAIT_COMPARE(shown.count(u"count-values"_s), u"0"_s);
    QCOMPARE(notes.of(u"forgetValue"_s).size(), 1);
  }

  // A rule taught through the sheet is counted and shown; forgotten, it
  // goes again.
  void teachingAndForgettingARule() {
    Shown shown;
    QVERIFY(shown.show());
    shown.find<QButton>(u"teach-a-rule"_s)->click();
    DialogCard* sheet = shown.window.dialog();
    QVERIFY(sheet);
    QTest::keyClicks(sheet->findChild<QLineEdit*>(u"rule-label"_s), u"Kd-Nr"_s);
    QTest::keyClick(sheet->findChild<QLineEdit*>(u"rule-label"_s), Qt::Key_Return);
    AWAIT_COMPARE(shown.count(u"count-rules"_s), u"1"_s);
    // A new tile shows a moment after the count that came with it.
    AWAIT_COMPARE(shown.tiles(u"taught-rule-"_s).size(), 1);
    const QStringList rules = shown.tiles(u"taught-rule-"_s);
    auto* forget = shown.window.findChild<QWidget*>(rules.first())->findChild<QButton*>();
    QCOMPARE(forget->label(), english().forgetEverywhere());
    forget->click();
    shown.confirm();
    AWAIT_COMPARE(shown.count(u"count-rules"_s), u"0"_s);
    AWAIT_COMPARE(shown.tiles(u"taught-rule-"_s), QStringList());
  }

  // A value revealed in its tile is counted down by name, keeps its reveal
  // while the panel follows another change, and drops it when another
  // tile reveals; Tab reaches each action and Space presses it.
  void revealingATaughtValue() {
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    QVERIFY(identity);
    const auto a = testing::aValue(*identity, u"Anna Berg"_s);
    const auto b = testing::aValue(*identity, u"Bernd Berg"_s);
    QVERIFY(a && b);
    Shown shown;
    QVERIFY(shown.show());
    auto* revealA = shown.find<QButton>(u"taught-reveal-%1"_s.arg(*a));
    revealA->setFocus();
    QTest::keyClick(revealA, Qt::Key_Space);
    auto* stateA = shown.find<QLabel>(u"taught-reveal-state-%1"_s.arg(*a));
    AWAIT_VERIFY(stateA->text().startsWith(u"Revealed · "_s));
    QCOMPARE(stateA->accessibleName(), stateA->text());
    QCOMPARE(shown.find<QLabel>(u"taught-shown-%1"_s.arg(*a))->text(), u"Anna Berg"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"taught-open-%1"_s.arg(*a));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(shown.opened, QList<quint32>{*identity});

    auto again = shown.ground.readVault();
    AWAIT_TASK(again);
    QCOMPARE(shown.find<QLabel>(u"taught-reveal-state-%1"_s.arg(*a)), stateA);
    QVERIFY(stateA->text().startsWith(u"Revealed · "_s));

    shown.find<QButton>(u"taught-reveal-%1"_s.arg(*b))->click();
    AWAIT_VERIFY(shown.find<QLabel>(u"taught-reveal-state-%1"_s.arg(*b))->text().startsWith(u"Revealed"_s));
    AWAIT_COMPARE(stateA->text(), english().revealHidden());
    QCOMPARE(shown.find<QLabel>(u"taught-shown-%1"_s.arg(*a))->text(), u"••••••••••••"_s);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::PrivacyRulesPanelTest)
#include "privacy_rules_panel_test.moc"
