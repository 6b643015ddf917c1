// The timed reveal and the identity's detail on the real core with an
// unlocked vault: the countdown in whole seconds rounded up, the value gone
// at the tick after the core's time ends, one value in the clear at a time
// across holds, a failed reveal that changes nothing shown; the detail's
// values, spellings listed only while revealed, deletes that ask nothing
// but the identity's, a move that reaches the core, blanks that send
// nothing, a hide asked for when the detail goes, and a value copied or
// selected that goes with the reveal.
#include "screens/vault/entity_detail.h"

#include "clipboard_support.h"
#include "controls_support.h"
#include "core/messages.h"
#include "core/reveal_hold.h"
#include "core/session_state/ground.h"
#include "screens/vault/vault_bits.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "vault_support.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/selectable_text.h"
#include "widgets/overlay/dialog_card.h"

#include "bridge/api.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::english;

// Refuses every reveal as the core refuses one of a value it does not hold.
class RefusesReveals : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  Pending<CallResult<RevealedValue>> qCoreApiRevealValue(quint32, quint32) const override {
    return failedAtOnce<RevealedValue>(CallFailure(ApiError(ApiError_VaultLocked())));
  }
};

// Counts the hides asked for.
class CountsHides : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  std::shared_ptr<int> hides = std::make_shared<int>(0);
  Pending<CallResult<void>> qCoreApiHideValue() const override {
    ++*hides;
    return ForwardingBridgeApi::qCoreApiHideValue();
  }
};

struct Fixture {
  quint32 identity = 0;
  quint32 first = 0;
  quint32 second = 0;
};

}  // namespace

class EntityDetailTest : public testing::RealCoreTestCase {
  Q_OBJECT

  // An identity with two values; the first with one more spelling.
  std::optional<Fixture> twoValues() {
    const auto identity = testing::anIdentity(u"Client Nordstern"_s);
    if (!identity) return std::nullopt;
    const auto first = testing::aValue(*identity, u"Anna Berg"_s);
    const auto second = testing::aValue(*identity, u"DE02120300000000202051"_s, Kind::iban);
    if (!first || !second) return std::nullopt;
    const auto added = testing::awaited(api::addValueAlias(*identity, *first, u"A. Berg"_s));
    if (!added || !*added) return std::nullopt;
    return Fixture{*identity, *first, *second};
  }

  struct Shown {
    Ground ground;
    testing::TestWindow window;
    QPointer<EntityDetail> detail;
    int reloads = 0;
    int closes = 0;

    bool show(quint32 identity) {
      auto refreshed = ground.refresh();
      if (!QTest::qWaitFor([&] { return refreshed.isDone(); }, testing::coreWaitMs)) return false;
      const auto card = testing::awaited(api::entity(identity));
      if (!card || !*card) return false;
      detail = new EntityDetail(english(), ground, **card, [this] { ++reloads; }, [this] { ++closes; });
      auto* column = new QVBoxLayout(&window);
      column->addWidget(detail);
      return window.up();
    }
    template <class T = QWidget>
    T* find(const QString& key) const {
      return window.findChild<T*>(key);
    }
    QString stateOf(quint32 value) const { return find<QLabel>(u"reveal-state-%1"_s.arg(value))->text(); }
    QString valueOf(quint32 value) const { return find<QLabel>(u"value-shown-%1"_s.arg(value))->text(); }
  };

 private slots:
  void init() {
    RealCoreTestCase::init();
    QVERIFY(testing::anUnlockedVault());
  }

  void secondsAreRoundedUp() {
    const struct {
      quint32 ms;
      QString label;
    } cases[] = {{20'000, u"Revealed · 20s"_s}, {19'001, u"Revealed · 20s"_s}, {19'000, u"Revealed · 19s"_s},
                 {1, u"Revealed · 1s"_s}, {0, u"Revealed · 0s"_s}};
    for (const auto& c : cases) QCOMPARE(revealedFor(english(), c.ms), c.label);
  }

  // Three seconds in the clear, counted down, then gone at the next tick;
  // the poll stops with it.
  void theCoreEndsTheReveal() {
    QVERIFY(testing::revealFor(3));
    const auto fixture = twoValues();
    QVERIFY(fixture);
    QString trouble;
    RevealHold hold(english(), [&](const QString& sentence) { trouble = sentence; });
    QCOMPARE(hold.revealLabel(fixture->first), english().revealHidden());
    auto revealed = hold.reveal(fixture->identity, fixture->first);
    AWAIT_TASK(revealed);
    QVERIFY(hold.isShowing(fixture->first));
    QCOMPARE(hold.shown()->value(), u"Anna Berg"_s);
    QCOMPARE(hold.revealLabel(fixture->first), u"Revealed · 3s"_s);
    QCOMPARE(hold.revealLabel(fixture->second), english().revealHidden());
    QVERIFY(hold.isPolling());
    QTRY_VERIFY_WITH_TIMEOUT(hold.remainingMs() < 2000 && hold.shown(), 10'000);
    QVERIFY(hold.revealLabel(fixture->first) == u"Revealed · 2s"_s || hold.revealLabel(fixture->first) == u"Revealed · 1s"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!hold.shown(), 10'000);
    QCOMPARE(hold.revealLabel(fixture->first), english().revealHidden());
    QVERIFY(!hold.isPolling());
    QVERIFY(trouble.isEmpty());
  }

  // The core shows one value at a time: a reveal in a second hold drops the
  // first hold's value at its next tick. A failed reveal keeps the display.
  void oneValueAtATimeAndAFailureChangesNothing() {
    const auto fixture = twoValues();
    QVERIFY(fixture);
    QString trouble;
    const auto keep = [&](const QString& sentence) { trouble = sentence; };
    RevealHold first(english(), keep);
    RevealHold second(english(), keep);
    auto a = first.reveal(fixture->identity, fixture->first);
    AWAIT_TASK(a);
    QVERIFY(first.isShowing(fixture->first));
    auto b = second.reveal(fixture->identity, fixture->second);
    AWAIT_TASK(b);
    QTRY_VERIFY_WITH_TIMEOUT(!first.shown(), 5 * RevealHold::pollMs + testing::coreWaitMs / 100);
    QVERIFY(second.isShowing(fixture->second));

    core_.putInFront<RefusesReveals>();
    auto c = second.reveal(fixture->identity, fixture->first);
    AWAIT_TASK(c);
    QCOMPARE(trouble, messages::humanMessage(english(), ApiError(ApiError_VaultLocked())));
    QVERIFY(second.isShowing(fixture->second));
  }

  // A hold that goes asks the core to hide, shown or not.
  void aHoldThatGoesAsksToHide() {
    auto& hides = core_.putInFront<CountsHides>();
    { RevealHold idle(english(), {}); }
    QCOMPARE(*hides.hides, 1);
  }

  void anIdentityWithoutValues() {
    const auto identity = testing::anIdentity(u"Empty"_s);
    QVERIFY(identity);
    Shown shown;
    QVERIFY(shown.show(*identity));
    QCOMPARE(shown.find<QLabel>(u"identity-values-line"_s)->text(), english().noValuesYet());
    QCOMPARE(shown.find<QLabel>(u"identity-heading"_s)->text(),
             english().kindClient() + u" · "_s + messages::theirOwnWord(u"Empty"_s));
    QVERIFY(shown.find(u"add-a-value"_s));
    QVERIFY(shown.window.findChildren<QWidget*>(QRegularExpression(u"^value-tile-"_s)).isEmpty());
  }

  // Spellings are listed only while revealed; a second value revealed hides
  // the first; Space reveals and hides; the countdown is read by name.
  void revealingInTheDetail() {
    const auto fixture = twoValues();
    QVERIFY(fixture);
    Shown shown;
    QVERIFY(shown.show(fixture->identity));
    QCOMPARE(shown.find<QLabel>(u"identity-values-line"_s)->text(), english().valuesEachWithItsOwnPolicy(2));
    QVERIFY2(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty(),
             qPrintable(quillet::testing::controlsBreakingTheRule(shown.window).join(u"; "_s)));
    const QString first = QString::number(fixture->first);
    QCOMPARE(shown.valueOf(fixture->first), u"••••••••••••"_s);
    QVERIFY(!shown.find(u"remove-spelling-"_s + first + u"-0"_s));

    auto* reveal = shown.find<QButton>(u"reveal-"_s + first);
    QCOMPARE(reveal->width(), 142);
    reveal->setFocus();
    QTest::keyClick(reveal, Qt::Key_Space);
    AWAIT_VERIFY(shown.detail->hold().isShowing(fixture->first));
    QCOMPARE(shown.valueOf(fixture->first), u"Anna Berg"_s);
    QVERIFY(shown.stateOf(fixture->first).startsWith(u"Revealed · "_s));
    QCOMPARE(shown.find<QLabel>(u"reveal-state-"_s + first)->accessibleName(), shown.stateOf(fixture->first));
    QCOMPARE(reveal->label(), english().hide());
    QVERIFY(reveal->hasFocus());
    QVERIFY(shown.find(u"remove-spelling-"_s + first + u"-0"_s));

    shown.find<QButton>(u"reveal-%1"_s.arg(fixture->second))->click();
    AWAIT_VERIFY(shown.detail->hold().isShowing(fixture->second));
    QCOMPARE(shown.valueOf(fixture->first), u"••••••••••••"_s);
    QCOMPARE(shown.stateOf(fixture->first), english().revealHidden());
    QCOMPARE(shown.valueOf(fixture->second), u"DE02120300000000202051"_s);
    QVERIFY(!shown.find(u"remove-spelling-"_s + first + u"-0"_s));

    auto* hide = shown.find<QButton>(u"reveal-%1"_s.arg(fixture->second));
    hide->setFocus();
    QTest::keyClick(hide, Qt::Key_Space);
    AWAIT_VERIFY(!shown.detail->hold().shown());
    QCOMPARE(shown.valueOf(fixture->second), u"••••••••••••"_s);
    AWAIT_VALUE(state, api::revealState());
    QCOMPARE(state.value(), std::nullopt);
  }

  // Deleting a value or a spelling asks nothing; each success reloads.
  void deletesThatAskNothing() {
    const auto fixture = twoValues();
    QVERIFY(fixture);
    Shown shown;
    QVERIFY(shown.show(fixture->identity));
    shown.find<QButton>(u"reveal-%1"_s.arg(fixture->first))->click();
    AWAIT_VERIFY(shown.find(u"remove-spelling-%1-0"_s.arg(fixture->first)));
    shown.find<QButton>(u"remove-spelling-%1-0"_s.arg(fixture->first))->click();
    AWAIT_COMPARE(shown.reloads, 1);
    QVERIFY(!shown.window.dialog());
    QVERIFY(!shown.detail->hold().shown());
    shown.find<QButton>(u"delete-value-%1"_s.arg(fixture->second))->click();
    AWAIT_COMPARE(shown.reloads, 2);
    AWAIT_VALUE(card, api::entity(fixture->identity));
    QCOMPARE(card.values().size(), 1);
    QCOMPARE(card.values().first().spellings(), 0u);
  }

  // Deleting the identity asks first: kept, nothing happens; deleted, the
  // detail closes.
  void deletingTheIdentityAsksFirst() {
    const auto fixture = twoValues();
    QVERIFY(fixture);
    Shown shown;
    QVERIFY(shown.show(fixture->identity));
    shown.find<QButton>(u"delete-identity"_s)->click();
    QVERIFY(shown.window.dialog());
    QCOMPARE(shown.window.dialog()->findChild<QButton*>(u"cancel"_s)->label(), english().keepTheIdentity());
    shown.window.dialog()->findChild<QButton*>(u"cancel"_s)->click();
    QTRY_VERIFY(!shown.window.dialog());
    QVERIFY(!core_.sent().contains(u"deleteEntity"_s));
    shown.find<QButton>(u"delete-identity"_s)->click();
    shown.window.dialog()->findChild<QButton*>(u"delete-it"_s)->click();
    AWAIT_COMPARE(shown.closes, 1);
    QCOMPARE(shown.reloads, 0);
    AWAIT_API_ERROR(gone, api::entity(fixture->identity), ApiError_UnknownToken);
  }

  // Blank answers send nothing; a rename and a spelling go as typed; a move
  // reaches the core with the profile's id.
  void askingAndMoving() {
    const auto profile = testing::aProfile(u"Nordstern"_s);
    QVERIFY(profile);
    const auto fixture = twoValues();
    QVERIFY(fixture);
    auto& notes = core_.putInFront<testing::NotesVaultCalls>();
    Shown shown;
    QVERIFY(shown.show(fixture->identity));
    struct Case {
      const char* name;
      QString button;
      QString typed;
      QString sent;  // empty: nothing
    };
    const Case cases[] = {
        {"a blank name", u"rename-identity"_s, u"   "_s, QString()},
        {"a name", u"rename-identity"_s, u" Nordstern AG"_s, u"renameEntity %1 « Nordstern AG»"_s.arg(fixture->identity)},
        {"a blank spelling", u"add-spelling-%1"_s.arg(fixture->second), u" "_s, QString()},
        {"a spelling", u"add-spelling-%1"_s.arg(fixture->second), u"DE02 1203"_s,
         u"addValueAlias %1 %2 «DE02 1203»"_s.arg(fixture->identity).arg(fixture->second)},
    };
    for (const Case& c : cases) {
      notes.calls.clear();
      const int before = shown.reloads;
      shown.find<QButton>(c.button)->click();
      DialogCard* sheet = shown.window.dialog();
      QVERIFY2(sheet, c.name);
      auto* field = sheet->findChild<QLineEdit*>(u"ask-field"_s);
      QVERIFY2(field->hasFocus(), c.name);
      QTest::keyClicks(field, c.typed);
      QTest::keyClick(field, Qt::Key_Return);
      QTRY_VERIFY(!shown.window.dialog());
      if (c.sent.isEmpty()) {
        QCoreApplication::processEvents();
        QVERIFY2(notes.of(u"renameEntity"_s).isEmpty() && notes.of(u"addValueAlias"_s).isEmpty(),
                 qPrintable(notes.calls.join(u"; "_s)));
        QVERIFY2(shown.reloads == before, c.name);
      } else {
        AWAIT_COMPARE(shown.reloads, before + 1);
        QVERIFY2(notes.of(c.sent.section(u' ', 0, 0)) == QStringList{c.sent}, qPrintable(notes.calls.join(u"; "_s)));
      }
    }
    shown.find<QButton>(u"move-identity"_s)->click();
    shown.window.dialog()->findChild<QAbstractButton*>(u"move-to-"_s + *profile)->click();
    AWAIT_COMPARE(shown.reloads, 3);
    AWAIT_VALUE(card, api::entity(fixture->identity));
    QCOMPARE(card.profile(), profile);
  }

  // A refused edit leaves the detail as it was, its sentence in the trouble.
  void aRefusedEditChangesNothing() {
    const auto fixture = twoValues();
    QVERIFY(fixture);
    Shown shown;
    QVERIFY(shown.show(fixture->identity));
    AWAIT_DONE(api::vaultLock());
    shown.find<QButton>(u"delete-value-%1"_s.arg(fixture->second))->click();
    AWAIT_VERIFY(shown.ground.trouble().has_value());
    QCOMPARE(shown.reloads, 0);
    QVERIFY(shown.find(u"value-tile-%1"_s.arg(fixture->second)));
  }

  // The detail that goes asks the core to hide what it showed.
  void aDetailThatGoesHides() {
    const auto fixture = twoValues();
    QVERIFY(fixture);
    Shown shown;
    QVERIFY(shown.show(fixture->identity));
    shown.find<QButton>(u"reveal-%1"_s.arg(fixture->first))->click();
    AWAIT_VERIFY(shown.detail->hold().shown());
    delete shown.detail;
    AWAIT_VERIFY2(core_.sent().contains(u"hideValue"_s), qPrintable(core_.sent().join(u", "_s)));
    AWAIT_VALUE(state, api::revealState());
    QCOMPARE(state.value(), std::nullopt);
  }

  // A value copied while it is shown leaves the clipboard as soon as it is
  // shown no longer — hidden, its time over, the vault locked, the detail
  // gone, another value revealed in its place — unless the user has put
  // something else there since. The copy goes in after the empty text.
  void aCopiedValueGoesWithTheReveal() {
    const auto fixture = twoValues();
    QVERIFY(fixture);
    enum class End { hidden, timeOver, locked, detailGone, anotherRevealed };
    struct Case {
      const char* name;
      End end;
      testing::CopyBy by;
      int start;
      int length;  // of "Anna Berg"
      QString since;  // what the user copies elsewhere before the end
    };
    const QString userText = u"Meeting at noon"_s;
    const Case cases[] = {
        {"hidden", End::hidden, testing::CopyBy::keys, 0, 9, {}},
        {"its time over", End::timeOver, testing::CopyBy::menu, 0, 9, {}},
        {"the vault locked, a part copied", End::locked, testing::CopyBy::keys, 5, 4, {}},
        {"the detail gone", End::detailGone, testing::CopyBy::menu, 0, 9, {}},
        {"hidden, the user's text since", End::hidden, testing::CopyBy::keys, 0, 9, userText},
        {"the vault locked, the user's text since", End::locked, testing::CopyBy::menu, 0, 9, userText},
        {"another value revealed", End::anotherRevealed, testing::CopyBy::keys, 0, 9, {}},
        {"another value revealed, the user's text since", End::anotherRevealed, testing::CopyBy::menu, 0, 9,
         userText},
    };
    for (const Case& c : cases) {
      QVERIFY2(testing::revealFor(c.end == End::timeOver ? 2 : 20), c.name);
      Shown shown;
      QVERIFY2(shown.show(fixture->identity), c.name);
      auto* reveal = shown.find<QButton>(u"reveal-%1"_s.arg(fixture->first));
      reveal->click();
      AWAIT_VERIFY(shown.detail->hold().isShowing(fixture->first));
      testing::ClipboardHeld held;
      QVERIFY2(testing::copyOut(*shown.find<SelectableText>(u"value-shown-%1"_s.arg(fixture->first)), c.start,
                                c.length, c.by),
               c.name);
      QVERIFY2(held.texts == (QStringList{QString(), u"Anna Berg"_s.mid(c.start, c.length)}),
               qPrintable(QString::fromUtf8(c.name) + u": "_s + held.texts.join(u" | "_s)));
      if (!c.since.isEmpty()) QGuiApplication::clipboard()->setText(c.since);
      switch (c.end) {
        case End::hidden: reveal->click(); break;
        case End::timeOver: break;
        case End::locked: AWAIT_DONE(api::vaultLock()); break;
        case End::detailGone: delete shown.detail; break;
        case End::anotherRevealed: shown.find<QButton>(u"reveal-%1"_s.arg(fixture->second))->click(); break;
      }
      if (c.end == End::anotherRevealed) {
        AWAIT_VERIFY2(shown.detail->hold().isShowing(fixture->second), c.name);
      } else {
        QTRY_VERIFY2_WITH_TIMEOUT(!shown.detail || !shown.detail->hold().shown(), c.name, 10'000);
      }
      QVERIFY2(QGuiApplication::clipboard()->text() == c.since, c.name);
      if (c.end == End::locked) AWAIT_DONE(api::vaultUnlockWithPassphrase(testing::kVaultPassphrase));
    }
  }

  // Where the system keeps a selection, a word of the value selected with
  // the mouse goes from it when the value is hidden; the user's own
  // selection made since stays.
  void aSelectedWordGoesWithTheReveal() {
    if (!QGuiApplication::clipboard()->supportsSelection()) QSKIP("this platform keeps no selection");
    const auto fixture = twoValues();
    QVERIFY(fixture);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
      const char* name;
      QString since;
    } cases[] = {{"nothing since", {}}, {"the user's selection since", u"Meeting at noon"_s}};
    for (const auto& c : cases) {
      Shown shown;
      QVERIFY2(shown.show(fixture->identity), c.name);
      auto* reveal = shown.find<QButton>(u"reveal-%1"_s.arg(fixture->first));
      reveal->click();
      AWAIT_VERIFY(shown.detail->hold().isShowing(fixture->first));
      auto* value = shown.find<SelectableText>(u"value-shown-%1"_s.arg(fixture->first));
      const QPoint onTheFirstWord(value->fontMetrics().horizontalAdvance(u"An"_s), value->height() / 2);
      QTest::mouseDClick(value, Qt::LeftButton, {}, onTheFirstWord);
      QTest::mouseRelease(value, Qt::LeftButton, {}, onTheFirstWord);
      QTRY_COMPARE(clipboard->text(QClipboard::Selection), u"Anna"_s);
      if (!c.since.isEmpty()) clipboard->setText(c.since, QClipboard::Selection);
      reveal->click();
      AWAIT_VERIFY(!shown.detail->hold().shown());
      QVERIFY2(clipboard->text(QClipboard::Selection) == c.since, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::EntityDetailTest)
#include "entity_detail_test.moc"
