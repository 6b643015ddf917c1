// The vault's forms on the real core with an unlocked vault: the value form
// (an edited value read first, in a disabled field, and wiped when the form
// goes), the identity form, the profile form (sorted languages, a rename that
// keeps the old ones, a profile created before its languages failed is not
// created again) and the teach-rule sheet; blanks send nothing, a refusal
// stays in the form with everything kept, a double press sends one call,
// every form works by keyboard alone and is mirrored in Arabic.
#include "screens/vault/entity_form.h"
#include "screens/vault/profile_form.h"
#include "screens/vault/teach_rule_sheet.h"
#include "screens/vault/value_form.h"
#include "screens/vault/vault_bits.h"

#include "controls_support.h"
#include "core/messages.h"
#include "core/session_state/ground.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "vault_support.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/dialog_card.h"

#include "bridge/api.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::english;

template <class T = QWidget>
T* in(QWidget* dialog, const QString& key) {
  return dialog ? dialog->findChild<T*>(key) : nullptr;
}

// Locks the vault the moment the core has made a profile, before the form
// hears of it, so that the languages that follow are refused.
class LocksAfterCreating : public testing::NotesVaultCalls {
 public:
  using NotesVaultCalls::NotesVaultCalls;

  Pending<CallResult<QString>> qCoreApiCreateProfile(const QString& name,
                                                     std::optional<quint32> session) const override {
    Pending<CallResult<QString>> relayed;
    NotesVaultCalls::qCoreApiCreateProfile(name, session)
        .then(QCoreApplication::instance(), [relayed](const CallResult<QString>& made) {
          api::vaultLock().then(QCoreApplication::instance(),
                                [relayed, made](const CallResult<void>&) { relayed.complete(made); });
        });
    return relayed;
  }
};

}  // namespace

class VaultFormsTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // The home snapshot read, so that the forms know the kinds, packs and
  // profiles.
  bool readHome(Ground& ground) {
    auto refreshed = ground.refresh();
    return QTest::qWaitFor([&] { return refreshed.isDone(); }, testing::coreWaitMs) && ground.home();
  }

 private slots:
  void init() {
    RealCoreTestCase::init();
    QVERIFY(testing::anUnlockedVault());
  }

  // New or edited, the value goes with the number it has (none for a new
  // one) and the policy chosen; an edit first reads the value in a disabled
  // field with Save disabled; a double press saves once.
  void aValueIsSavedOnce() {
    struct Case {
      const char* name;
      bool editing;
      QString policyKey;
      Policy policy;
    };
    const Case cases[] = {{"a new value, suggested", false, u"policy-suggest"_s, Policy::suggest},
                          {"an edit, kept without hunting", true, u"policy-manual"_s, Policy::manual}};
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      Ground ground;
      QVERIFY2(readHome(ground), context);
      const auto identity = testing::anIdentity(u"Client Nordstern"_s);
      QVERIFY2(identity, context);
      const auto number = testing::aValue(*identity, u"Nordstern Consulting"_s, Kind::company);
      QVERIFY2(number, context);
      auto& notes = core_.putInFront<testing::NotesVaultCalls>();
      testing::TestWindow window;
      QVERIFY2(window.up(), context);

      std::optional<ValueRow> edited;
      if (c.editing) edited = ValueRow(*number, Kind::company, 1, Policy::always);
      const auto closed = ValueForm::open(&window, english(), *identity, edited);
      QPointer<DialogCard> form = window.dialog();
      QVERIFY2(form, context);
      auto* field = in<QLineEdit>(form, u"value-text"_s);
      auto* save = in<QButton>(form, u"save-it"_s);
      if (c.editing) {
        QVERIFY2(!field->isEnabled(), context);
        QVERIFY2(field->placeholderText() == english().readingItFromTheVault(), context);
        QVERIFY2(!save->isEnabled(), context);
        AWAIT_VERIFY(field->isEnabled());
        QVERIFY2(field->text() == u"Nordstern Consulting"_s, context);
        QVERIFY2(field->placeholderText() == english().exampleCompanyName(), context);
        QTest::keyClicks(field, u" AG"_s);
      } else {
        QVERIFY2(field->hasFocus(), context);
        QTest::keyClicks(field, u"Nordstern Consulting AG"_s);
      }
      in<QAbstractButton>(form, c.policyKey)->click();
      QVERIFY2(save->isEnabled(), context);
      save->click();
      QTest::keyClick(field, Qt::Key_Return);
      save->click();
      AWAIT_VERIFY(closed.isDone());
      QVERIFY2(closed.value() == std::optional(true), context);
      const QStringList sent = notes.of(u"setValue"_s);
      QVERIFY2(sent.size() == 1, qPrintable(sent.join(u"; "_s)));
      const QString expected = QStringList{u"setValue"_s, QString::number(*identity),
                                           c.editing ? QString::number(*number) : u"none"_s,
                                           QString::number(static_cast<int>(c.editing ? Kind::company : Kind::person)),
                                           u"«Nordstern Consulting AG»"_s, QString::number(static_cast<int>(c.policy))}
                                   .join(u' ');
      QVERIFY2(sent.first() == expected, qPrintable(sent.first() + u" ≠ "_s + expected));
      QTRY_VERIFY(!form);
      QVERIFY(core_.endTest());
      QVERIFY(core_.beginTest());
      QVERIFY(testing::anUnlockedVault());
    }
  }

  // Blanks are not worth a call; a refusal of the core keeps what was typed
  // and chosen.
  void blanksSendNothingAndARefusalKeepsTheForm() {
    Ground ground;
    QVERIFY(readHome(ground));
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    QVERIFY(identity);
    auto& notes = core_.putInFront<testing::NotesVaultCalls>();
    testing::TestWindow window;
    QVERIFY(window.up());
    const auto closed = ValueForm::open(&window, english(), *identity, std::nullopt);
    DialogCard* form = window.dialog();
    auto* field = in<QLineEdit>(form, u"value-text"_s);
    auto* save = in<QButton>(form, u"save-it"_s);
    QTest::keyClicks(field, u"   "_s);
    QVERIFY(!save->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(notes.of(u"setValue"_s).isEmpty());

    field->clear();
    QTest::keyClicks(field, u"Anna Berg"_s);
    in<QAbstractButton>(form, u"policy-suggest"_s)->click();
    AWAIT_DONE(api::vaultLock());
    save->click();
    AWAIT_VERIFY(form->trouble().has_value());
    QCOMPARE(*form->trouble(), messages::humanMessage(english(), ApiError(ApiError_VaultLocked())));
    QVERIFY(!closed.isDone());
    QCOMPARE(field->text(), u"Anna Berg"_s);
    QVERIFY(in<PolicyRow>(form, u"policy-suggest"_s)->isSelected());
    QVERIFY(save->isEnabled());
    QVERIFY2(quillet::testing::controlsBreakingTheRule(window).isEmpty(),
             qPrintable(quillet::testing::controlsBreakingTheRule(window).join(u"; "_s)));
  }

  // A value that cannot be read for editing leaves the field empty and
  // editable, with the sentence.
  void aValueThatCannotBeReadLeavesTheFieldEmpty() {
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    QVERIFY(identity);
    testing::TestWindow window;
    QVERIFY(window.up());
    const auto closed = ValueForm::open(&window, english(), *identity, ValueRow(999, Kind::iban, 0, Policy::always));
    DialogCard* form = window.dialog();
    auto* field = in<QLineEdit>(form, u"value-text"_s);
    AWAIT_VERIFY(field->isEnabled());
    QVERIFY(form->trouble());
    QVERIFY(field->text().isEmpty());
    QCOMPARE(field->placeholderText(), english().exampleCompanyName());
  }

  // A new identity and a taught rule, each everywhere and in a profile: the
  // form opens on everywhere (or the profile proposed) and on its first
  // sort; the name or label goes with its blanks and the sort and place
  // chosen (the profile's id, or none), in one call however often it is
  // confirmed; blanks alone send no rule; the record then stands in the core.
  void aRecordIsMadeOnce() {
    const auto profile = testing::aProfile(u"Nordstern"_s);
    QVERIFY(profile);
    const QString customerNo = QString::number(static_cast<int>(Kind::customerNo));
    struct Case {
      const char* name;
      bool rule;  // else an identity
      std::optional<QString> place;
      QStringList selectedAtFirst;
      QString field;
      QString typed;
      QStringList clicked;  // after typing
      QString confirm;
      QString sent;
    };
    const QString inTheProfile = u'«' + *profile + u'»';
    const Case cases[] = {
        {"an identity everywhere", false, std::nullopt, {u"identity-everywhere"_s, u"identity-sort-0"_s},
         u"identity-name"_s, u"  Client Nordstern "_s, {u"identity-sort-2"_s}, u"create-it"_s,
         u"createEntity 2 «  Client Nordstern » none"_s},
        {"an identity in a profile", false, profile, {u"identity-everywhere"_s, u"identity-sort-0"_s},
         u"identity-name"_s, u"  Client Nordstern "_s, {u"identity-sort-2"_s, u"identity-profile-"_s + *profile},
         u"create-it"_s, u"createEntity 2 «  Client Nordstern » "_s + inTheProfile},
        {"a rule everywhere", true, std::nullopt, {u"rule-everywhere"_s, u"rule-kind-"_s + customerNo},
         u"rule-label"_s, u"  Kd-Nr "_s, {}, u"save-rule"_s, u"teachLabelRule «  Kd-Nr » "_s + customerNo + u" none"_s},
        {"a rule proposed in a profile", true, profile, {u"rule-profile-"_s + *profile, u"rule-kind-"_s + customerNo},
         u"rule-label"_s, u"  Kd-Nr "_s, {}, u"save-rule"_s,
         u"teachLabelRule «  Kd-Nr » "_s + customerNo + u' ' + inTheProfile},
    };
    int taught = 0;
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      Ground ground;
      QVERIFY2(readHome(ground), context);
      auto& notes = core_.putInFront<testing::NotesVaultCalls>();
      testing::TestWindow window;
      QVERIFY2(window.up(), context);
      std::optional<Pending<std::optional<quint32>>> identity;
      std::optional<Pending<std::optional<bool>>> rule;
      if (c.rule) {
        rule = TeachRuleSheet::open(&window, english(), ground, c.place);
      } else {
        identity = EntityForm::open(&window, english(), ground);
      }
      DialogCard* form = window.dialog();
      QVERIFY2(form, context);
      auto* field = in<QLineEdit>(form, c.field);
      auto* confirm = in<QButton>(form, c.confirm);
      if (!c.rule) QVERIFY2(field->hasFocus(), context);
      for (const QString& key : c.selectedAtFirst) {
        QVERIFY2(in<Pick>(form, key)->isSelected(), qPrintable(QString::fromLatin1(c.name) + u": "_s + key));
      }
      if (c.rule) {
        QTest::keyClicks(field, u"   "_s);
        QVERIFY2(!confirm->isEnabled(), context);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY2(notes.of(u"teachLabelRule"_s).isEmpty(), context);
        field->clear();
      }
      QTest::keyClicks(field, c.typed);
      for (const QString& key : c.clicked) in<QAbstractButton>(form, key)->click();
      QTest::keyClick(field, Qt::Key_Return);
      if (c.rule) QVERIFY2(!confirm->isEnabled(), context);
      confirm->click();
      AWAIT_VERIFY(c.rule ? rule->isDone() : identity->isDone());
      const QStringList sent = notes.of(c.sent.section(u' ', 0, 0));
      QVERIFY2(sent == QStringList{c.sent}, qPrintable(notes.calls.join(u"; "_s)));
      if (c.rule) {
        QVERIFY2(rule->value() == std::optional(true), context);
        ++taught;
        AWAIT_VALUE(rules, api::privacyRulesSnapshot());
        QVERIFY2(rules.labelRules().size() == taught, context);
        const auto& stands = rules.labelRules();
        QVERIFY2(std::any_of(stands.cbegin(), stands.cend(),
                             [&](const LabelRuleRow& made) {
                               return made.label().trimmed() == u"Kd-Nr"_s && made.profile() == c.place;
                             }),
                 context);
      } else {
        QVERIFY2(identity->value().has_value(), context);
        AWAIT_VALUE(card, api::entity(*identity->value()));
        QVERIFY2(card.profile() == c.place, context);
      }
      core_.forgetSent();
    }
  }

  // Languages go sorted whatever order they were chosen in; a rename with
  // none chosen keeps the old ones, in the answer and in the core.
  void profileLanguages() {
    Ground ground;
    QVERIFY(readHome(ground));
    auto& notes = core_.putInFront<testing::NotesVaultCalls>();
    testing::TestWindow window;
    QVERIFY(window.up());

    auto created = ProfileForm::open(&window, english(), std::nullopt, ground, std::nullopt);
    DialogCard* form = window.dialog();
    QTest::keyClicks(in<QLineEdit>(form, u"profile-name"_s), u"  Nordstern  "_s);
    in<QAbstractButton>(form, u"profile-pack-sv"_s)->click();
    in<QAbstractButton>(form, u"profile-pack-de"_s)->click();
    QVERIFY(in<Pick>(form, u"profile-pack-sv"_s)->isSelected());
    in<QButton>(form, u"create-it"_s)->click();
    in<QButton>(form, u"create-it"_s)->click();
    AWAIT_VERIFY(created.isDone());
    QVERIFY(created.value());
    const ProfileRow made = *created.value();
    QCOMPARE(notes.of(u"createProfile"_s), QStringList{u"createProfile «Nordstern» none"_s});
    QCOMPARE(notes.of(u"setProfileLanguages"_s), QStringList{u"setProfileLanguages "_s + made.id() + u" de,sv"_s});
    QCOMPARE(made.languages(), (QList<QString>{u"de"_s, u"sv"_s}));

    QVERIFY(readHome(ground));
    auto renamed = ProfileForm::open(&window, english(), made, ground, std::nullopt);
    form = window.dialog();
    QCOMPARE(in<QLineEdit>(form, u"profile-name"_s)->text(), u"Nordstern"_s);
    in<QAbstractButton>(form, u"profile-pack-sv"_s)->click();
    in<QAbstractButton>(form, u"profile-pack-de"_s)->click();
    in<QLineEdit>(form, u"profile-name"_s)->setText(u"Nordstern AG"_s);
    in<QButton>(form, u"rename-it"_s)->click();
    AWAIT_VERIFY(renamed.isDone());
    QVERIFY(renamed.value());
    QCOMPARE(renamed.value()->name(), u"Nordstern AG"_s);
    QCOMPARE(renamed.value()->languages(), (QList<QString>{u"de"_s, u"sv"_s}));
    AWAIT_VALUE(profiles, api::profiles());
    QCOMPARE(profiles.size(), 1);
    QCOMPARE(profiles.first().name(), u"Nordstern AG"_s);
    QCOMPARE(profiles.first().languages(), (QList<QString>{u"de"_s, u"sv"_s}));
  }

  // The profile is made, then the vault locks before its languages are set:
  // the form says so, and once the vault is open again Create only sets the
  // languages of the profile already made.
  void aRetryAfterTheLanguagesFailedMakesNoSecondProfile() {
    Ground ground;
    QVERIFY(readHome(ground));
    auto& notes = core_.putInFront<LocksAfterCreating>();
    testing::TestWindow window;
    QVERIFY(window.up());
    const auto created = ProfileForm::open(&window, english(), std::nullopt, ground, std::nullopt);
    auto* form = qobject_cast<ProfileForm*>(window.dialog());
    QVERIFY(form);
    QTest::keyClicks(in<QLineEdit>(form, u"profile-name"_s), u"Nordstern"_s);
    in<QAbstractButton>(form, u"profile-pack-de"_s)->click();
    QTest::keyClick(in<QLineEdit>(form, u"profile-name"_s), Qt::Key_Return);
    AWAIT_VERIFY(form->trouble().has_value());
    QCOMPARE(*form->trouble(), messages::humanMessage(english(), ApiError(ApiError_VaultLocked())));
    QVERIFY(form->created());
    QVERIFY(!created.isDone());

    AWAIT_VALUE(opened, api::vaultUnlockWithPassphrase(testing::kVaultPassphrase));
    QVERIFY(opened.is<VaultUnlockOutcome_Unlocked>());
    in<QButton>(form, u"create-it"_s)->click();
    AWAIT_VERIFY(created.isDone());
    QVERIFY(created.value());
    QCOMPARE(notes.of(u"createProfile"_s).size(), 1);
    QCOMPARE(notes.of(u"setProfileLanguages"_s).size(), 2);
    AWAIT_VALUE(profiles, api::profiles());
    QCOMPARE(profiles.size(), 1);
    QCOMPARE(profiles.first().languages(), QList<QString>{u"de"_s});
  }

  // A new profile with no language is looked up after it was made.
  void aProfileWithoutLanguagesIsReadBack() {
    Ground ground;
    QVERIFY(readHome(ground));
    testing::TestWindow window;
    QVERIFY(window.up());
    const auto created = ProfileForm::open(&window, english(), std::nullopt, ground, std::nullopt);
    DialogCard* form = window.dialog();
    QVERIFY(!in<QButton>(form, u"create-it"_s)->isEnabled());
    QTest::keyClicks(in<QLineEdit>(form, u"profile-name"_s), u"Berg"_s);
    QTest::keyClick(in<QLineEdit>(form, u"profile-name"_s), Qt::Key_Return);
    AWAIT_VERIFY(created.isDone());
    QVERIFY(created.value());
    QCOMPARE(created.value()->name(), u"Berg"_s);
    QVERIFY(core_.sent().contains(u"profiles"_s));
    QVERIFY(!core_.sent().contains(u"setProfileLanguages"_s));
  }

  void cancelAnswersNoAndPuttingAwayNothing() {
    Ground ground;
    QVERIFY(readHome(ground));
    testing::TestWindow window;
    QVERIFY(window.up());
    const auto cancelled = TeachRuleSheet::open(&window, english(), ground, std::nullopt);
    in<QButton>(window.dialog(), u"cancel"_s)->click();
    QTRY_VERIFY(cancelled.isDone());
    QCOMPARE(cancelled.value(), std::optional(false));
    const auto putAway = EntityForm::open(&window, english(), ground);
    QTest::keyClick(in<QLineEdit>(window.dialog(), u"identity-name"_s), Qt::Key_Escape);
    QTRY_VERIFY(putAway.isDone());
    QCOMPARE(putAway.value(), std::nullopt);
  }

  // Tab reaches every choice, Space picks it and Enter, from anywhere, sends; in Arabic the
  // rows run from the right.
  void byKeyboardAloneAndMirrored() {
    struct Case {
      const char* name;
      Qt::LayoutDirection direction;
      QString language;
    };
    const Case cases[] = {{"English", Qt::LeftToRight, u"en"_s}, {"Arabic", Qt::RightToLeft, u"ar"_s}};
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      Ground ground;
      QVERIFY2(readHome(ground), context);
      testing::TestWindow window;
      window.setLayoutDirection(c.direction);
      QVERIFY2(window.up(), context);
      const auto closed = EntityForm::open(&window, testing::catalogueOf(c.language), ground);
      DialogCard* form = window.dialog();
      QTest::keyClicks(QApplication::focusWidget(), u"Anna Berg"_s);
      // From the name to the second sort: Tab, Tab, then Space.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY2(QApplication::focusWidget() == in<QWidget>(form, u"identity-sort-1"_s), context);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      QVERIFY2(in<Pick>(form, u"identity-sort-1"_s)->isSelected(), context);

      QWidget* first = in<QWidget>(form, u"identity-sort-0"_s);
      QWidget* second = in<QWidget>(form, u"identity-sort-1"_s);
      const bool firstOnTheRight = first->mapTo(&window, QPoint()).x() > second->mapTo(&window, QPoint()).x();
      QVERIFY2(firstOnTheRight == (c.direction == Qt::RightToLeft), context);
      QWidget* cancel = in<QWidget>(form, u"cancel"_s);
      QWidget* create = in<QWidget>(form, u"create-it"_s);
      const bool createOnTheRight = create->mapTo(&window, QPoint()).x() > cancel->mapTo(&window, QPoint()).x();
      QVERIFY2(createOnTheRight == (c.direction == Qt::LeftToRight), context);
      QVERIFY2(quillet::testing::controlsBreakingTheRule(window).isEmpty(),
               qPrintable(quillet::testing::controlsBreakingTheRule(window).join(u"; "_s)));

      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      AWAIT_VERIFY(closed.isDone());
      QVERIFY2(closed.value().has_value(), context);
      AWAIT_VALUE(card, api::entity(*closed.value()));
      QVERIFY2(card.kind() == EntityKind::person, context);
    }
  }

  void labelsOfTheSorts() {
    const struct {
      EntityKind kind;
      QString label;
    } cases[] = {{EntityKind::client, u"Client"_s},
                 {EntityKind::person, u"Person"_s},
                 {EntityKind::company, u"Company"_s},
                 {EntityKind::project, u"Project"_s},
                 {EntityKind::custom, u"Something else"_s}};
    for (const auto& c : cases) QCOMPARE(entityKindLabel(english(), c.kind), c.label);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::VaultFormsTest)
#include "vault_forms_test.moc"
