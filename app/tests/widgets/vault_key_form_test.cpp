// The passphrase form on the real core: what it lets through as the user
// types (the length of a new passphrase in characters, its confirmation),
// Enter only when the button would act, the passphrase sent exactly as
// typed, the core's sentence with the fields kept, a success that empties
// them and reads the app-wide state again, one call at a time while the
// core derives the key, and a window that stays live meanwhile.
#include "widgets/vault_forms/vault_key_form.h"

#include "controls_support.h"
#include "core/messages.h"
#include "core/session_state/ground.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"

#include "bridge/api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using Mode = VaultKeyForm::Mode;

// The spaces at both ends count: trimmed, these 13 characters become 11 and make a different
// passphrase, which the unlocking test uses as its wrong one.
const QString kPassphrase = u" pass phrase "_s;

// Keeps every passphrase the form sent to unlock.
class KeepsPassphrases : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  // Mutable because the overridden call is const and still has to add to it.
  mutable QStringList unlockedWith;

  Pending<CallResult<VaultUnlockOutcome>> qCoreApiVaultUnlockWithPassphrase(const QString& passphrase) const override {
    // Noted before the call is passed on, so refused attempts are in the list too, in the order
    // they were made.
    unlockedWith << passphrase;
    return ForwardingBridgeApi::qCoreApiVaultUnlockWithPassphrase(passphrase);
  }
};

// Answers an unlock as the core answers a vault file whose contents cannot
// be read.
class UnreadableContents : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;

  Pending<CallResult<VaultUnlockOutcome>> qCoreApiVaultUnlockWithPassphrase(const QString&) const override {
    // The call is not passed on, so the core behind never sees this attempt and the vault made
    // beforehand plays no part in the answer.
    return failedAtOnce<VaultUnlockOutcome>(
        CallFailure(ApiError(ApiError_PayloadRefused(u"the vault's contents could not be read"_s))));
  }
};

// Notes when the core has answered a create, before the form hears of it.
class WatchesTheCreate : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  // Shared so that a const method can set it and so that the callback, which holds its own copy of
  // the pointer, never writes to a flag that has gone.
  std::shared_ptr<bool> answered = std::make_shared<bool>(false);

  Pending<CallResult<VaultUnlockOutcome>> qCoreApiVaultCreateWithPassphrase(const QString& passphrase) const override {
    // The form waits on this one and not on the core's own reply. The callback's copy and the
    // returned one stand for the same call, so completing the copy answers the form.
    Pending<CallResult<VaultUnlockOutcome>> relayed;
    ForwardingBridgeApi::qCoreApiVaultCreateWithPassphrase(passphrase).then(
        QCoreApplication::instance(), [answered = answered, relayed](const CallResult<VaultUnlockOutcome>& reply) {
          *answered = true;
          // Only after the flag is set, so whatever the form does on hearing the answer already
          // finds it true.
          relayed.complete(reply);
        });
    return relayed;
  }
};

// The form in a window of its own, as a screen shows it.
struct Shown {
  // Declared before the window, so destroyed after it: the form is a child of the window and was
  // given this ground, and must not outlive it.
  Ground ground;
  QWidget window;
  int done = 0;
  VaultKeyForm* form;

  // The form is made without a parent, and adding it to the window's layout hands it to the
  // window, which deletes it. Its callback holds this object's address and counts successes in
  // `done`.
  explicit Shown(Mode mode, const QString& language = u"en"_s)
      : form(new VaultKeyForm(testing::catalogueOf(language), ground, mode, [this] { ++done; })) {
    auto* column = new QVBoxLayout(&window);
    column->addWidget(form);
    window.resize(520, 640);
  }
  bool up() {
    window.show();
    // Key presses and focus need an active window, so a test stops here if the window does not
    // become active in time.
    return QTest::qWaitForWindowActive(&window);
  }

  // Takes 0 to 2 and does not check it. Null when the mode has no such field: unlocking has only
  // the first, creating the first two, changing all three.
  QLineEdit* field(int index) const {
    static const char* const keys[] = {"passphrase-first", "passphrase-second", "passphrase-third"};
    return form->findChild<QLineEdit*>(QString::fromLatin1(keys[index]));
  }
  QButton* button() const { return form->findChild<QButton*>(u"passphrase-go"_s); }
  QLabel* line(const QString& key) const { return form->findChild<QLabel*>(key); }
  // Visibility is asked relative to the form, so it tells whether the line itself was hidden,
  // whatever the state of the window. A line that does not exist counts as not shown.
  bool shows(const QString& key) const { return line(key) && line(key)->isVisibleTo(form); }
  // Types into the fields as given; a null text leaves a field alone.
  void type(const QStringList& texts) {
    // Each text replaces what its field held, because the old content is selected first. That is
    // what lets a test type a second attempt over the first.
    for (int i = 0; i < texts.size(); ++i) {
      if (texts[i].isNull() || !field(i)) continue;
      field(i)->setFocus();
      field(i)->selectAll();
      // Typing an empty string would press no key and leave the old text there, so the selection
      // is deleted instead. An empty text, u""_s, therefore clears a field, while a null QString()
      // skips it.
      if (texts[i].isEmpty()) {
        QTest::keyClick(field(i), Qt::Key_Delete);
      } else if (std::all_of(texts[i].cbegin(), texts[i].cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        QTest::keyClicks(field(i), texts[i]);
      } else {
        // What the keyboard of the test cannot type is put in as an input
        // method would.
        field(i)->insert(texts[i]);
      }
    }
  }
  QStringList texts() const {
    QStringList all;
    for (int i = 0; i < 3; ++i) {
      // Fields the mode lacks are left out, so comparing the list also checks how many fields
      // there are.
      if (field(i)) all << field(i)->text();
    }
    return all;
  }
};

using testing::english;

}  // namespace

class VaultKeyFormTest : public testing::RealCoreTestCase {
  Q_OBJECT

  bool aLockedVault() {
    const auto created = testing::awaited(api::vaultCreateWithPassphrase(kPassphrase));
    // Creating leaves the vault unlocked, so it has to be locked before an unlock or a change from
    // the locked state can be tried.
    const auto locked = testing::awaited(api::vaultLock());
    return created && *created && locked && *locked;
  }

 private slots:
  void whatTypingLetsThrough() {
    struct Case {
      const char* name;
      Mode mode;
      QStringList typed;
      bool enabled;
      bool lengthLine;
      QString matchLine;  // empty: none shown
    };
    // Seven letters and one surrogate pair: nine UTF-16 units in the QString but eight characters,
    // exactly the minimum.
    const QString outsideTheBmp = u"abcdefg"_s + QString::fromUcs4(U"\U0001F98A");
    // The two lines are judged apart: seven equal characters still say that they match, though the
    // button stays off. An empty confirmation gets no line at all. When changing, only the new
    // passphrase has a minimum, since "old one" has seven characters and passes; unlocking asks
    // only that something was typed.
    const Case cases[] = {
        {"seven characters", Mode::creating, {u"abcdefg"_s, u"abcdefg"_s}, false, true, english().passphrasesMatch()},
        {"eight characters", Mode::creating, {u"abcdefgh"_s, u"abcdefgh"_s}, true, false, english().passphrasesMatch()},
        {"seven letters and one outside the BMP", Mode::creating, {outsideTheBmp, outsideTheBmp}, true, false,
         english().passphrasesMatch()},
        {"a different confirmation", Mode::creating, {u"abcdefgh"_s, u"abcdefgx"_s}, false, false,
         english().passphrasesDoNotMatch()},
        {"the confirmation not typed yet", Mode::creating, {u"abcdefgx"_s, u""_s}, false, false, QString()},
        {"changing with the third field empty", Mode::changing, {u"old one"_s, u"abcdefgh"_s, u""_s}, false, false,
         QString()},
        {"changing, all three filled", Mode::changing, {u"old one"_s, u"abcdefgh"_s, u"abcdefgh"_s}, true, false,
         english().passphrasesMatch()},
        {"changing to a short one", Mode::changing, {u"old one"_s, u"short"_s, u"short"_s}, false, true,
         english().passphrasesMatch()},
        {"unlocking with one character", Mode::unlocking, {u"x"_s}, true, false, QString()},
        {"unlocking with nothing", Mode::unlocking, {u""_s}, false, false, QString()},
    };
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      // A fresh form for each case, so no text or line is carried over from the one before.
      Shown shown(c.mode);
      QVERIFY2(shown.up(), context);
      shown.type(c.typed);
      QVERIFY2(shown.button()->isEnabled() == c.enabled, context);
      QVERIFY2(shown.shows(u"passphrase-length"_s) == c.lengthLine, context);
      QVERIFY2(shown.shows(u"passphrase-match"_s) == !c.matchLine.isEmpty(), context);
      if (!c.matchLine.isEmpty()) QVERIFY2(shown.line(u"passphrase-match"_s)->text() == c.matchLine, context);
      if (c.lengthLine) {
        QVERIFY2(shown.line(u"passphrase-length"_s)->text() == english().atLeastCharacters(8), context);
      }
      QVERIFY2(quillet::testing::controlsBreakingTheRule(shown.window).isEmpty(),
               qPrintable(quillet::testing::controlsBreakingTheRule(shown.window).join(u"; "_s)));
    }
    // None of it reached the core.
    QVERIFY(!core_.sent().contains(u"vaultCreateWithPassphrase"_s));
    QVERIFY(!core_.sent().contains(u"vaultChangePassphrase"_s));
  }

  void enterOnADisabledButtonDoesNothing() {
    Shown shown(Mode::creating);
    QVERIFY(shown.up());
    shown.type({u"abcdefg"_s, u"abcdefg"_s});
    QVERIFY(!shown.button()->isEnabled());
    // Return and the keypad's Enter are different keys in Qt, so both are tried, each from a
    // different field.
    QTest::keyClick(shown.field(1), Qt::Key_Return);
    QTest::keyClick(shown.field(0), Qt::Key_Enter);
    // Gives anything the key presses may have queued a chance to run before the form is found
    // idle.
    QCoreApplication::processEvents();
    QVERIFY(!shown.form->isBusy());
    QCOMPARE(core_.sent(), QStringList());
  }

  // The passphrase goes as typed, spaces and all; a wrong one leaves what
  // was typed for another try, a right one empties the form.
  void unlockingSendsThePassphraseAsTyped() {
    QVERIFY(aLockedVault());
    auto& kept = core_.putInFront<KeepsPassphrases>();
    Shown shown(Mode::unlocking);
    QVERIFY(shown.up());

    // The wrong passphrase differs from the right one only in its outer spaces, so this attempt
    // fails only if spaces count all the way to the core.
    shown.type({kPassphrase.trimmed()});
    QTest::keyClick(shown.field(0), Qt::Key_Return);
    AWAIT_VERIFY(!shown.form->isBusy());
    QCOMPARE(shown.form->trouble(),
             std::optional(messages::humanMessage(english(), ApiError(ApiError_VaultAuthenticationFailed()))));
    QCOMPARE(shown.form->findChild<Trouble*>(u"passphrase-trouble"_s)->text(), *shown.form->trouble());
    QCOMPARE(shown.texts(), QStringList{kPassphrase.trimmed()});
    QCOMPARE(shown.done, 0);
    QCOMPARE(shown.ground.home()->vaultState(), VaultState::locked);

    // Drops the first attempt from the record, so that the first call found below belongs to the
    // second one.
    core_.forgetSent();
    shown.type({kPassphrase});
    shown.button()->click();
    AWAIT_VERIFY(!shown.form->isBusy());
    QVERIFY2(!shown.form->trouble(), qPrintable(shown.form->trouble().value_or(QString())));
    // Both attempts exactly as typed, the refused one included.
    QCOMPARE(kept.unlockedWith, (QStringList{kPassphrase.trimmed(), kPassphrase}));
    QCOMPARE(shown.texts(), QStringList{QString()});
    QCOMPARE(shown.done, 1);
    // The attempt, then the app-wide state read again.
    QCOMPARE(core_.sent().first(), u"vaultUnlockWithPassphrase"_s);
    QVERIFY(core_.sent().contains(u"homeSnapshot"_s));
    // Nothing is awaited between the end of the busy state and this check, so the form has to stay
    // busy until the state has been read again.
    QVERIFY(shown.ground.vaultUnlocked());
  }

  void aVaultFileThatCannotBeReadIsLeftAsItWas() {
    QVERIFY(aLockedVault());
    core_.putInFront<UnreadableContents>();
    Shown shown(Mode::unlocking);
    QVERIFY(shown.up());
    shown.type({kPassphrase});
    shown.button()->click();
    AWAIT_VERIFY(!shown.form->isBusy());
    const ApiError refused(ApiError_PayloadRefused(u"the vault's contents could not be read"_s));
    QCOMPARE(shown.form->trouble(),
             std::optional(english().vaultFileNotChanged(messages::humanMessage(english(), refused))));
    // A wrong passphrase gets the plain sentence, without the added words that the file was not
    // changed.
    QCOMPARE(vaultKeyTroubleFor(english(), ApiError(ApiError_VaultAuthenticationFailed())),
             messages::humanMessage(english(), ApiError(ApiError_VaultAuthenticationFailed())));
    QCOMPARE(shown.texts(), QStringList{kPassphrase});
  }

  // While the key is derived the form takes nothing more, and the window
  // goes on: a timer queued after the press fires before the core answers.
  void oneCreateAtATimeWhileTheWindowLives() {
    const auto& watch = core_.putInFront<WatchesTheCreate>();
    Shown shown(Mode::creating);
    QVERIFY(shown.up());
    shown.type({kPassphrase, kPassphrase});
    QVERIFY(shown.button()->isEnabled());

    QTest::keyClick(shown.field(1), Qt::Key_Return);
    // Checked with no wait in between: the form has to turn busy within the key press itself, or a
    // second press could slip in.
    QVERIFY(shown.form->isBusy());
    QCOMPARE(shown.button()->label(), english().working());
    QVERIFY(!shown.button()->isEnabled());
    QVERIFY(!shown.field(0)->isEnabled() && !shown.field(1)->isEnabled());
    QVERIFY(!shown.form->findChild<QButton*>(u"passphrase-first-eye"_s)->isEnabled());
    // Stays empty if the timer never fires, which the comparison below tells apart from firing too
    // late (true) and firing in time (false).
    std::optional<bool> answeredWhenItFired;
    QTimer::singleShot(0, &shown.window, [&] { answeredWhenItFired = *watch.answered; });
    // Both further attempts are made before the event loop runs again, while the first call is
    // still open. The count of one below shows that neither got through.
    shown.button()->click();
    QTest::keyClick(shown.field(0), Qt::Key_Return);
    AWAIT_VERIFY(!shown.form->isBusy());
    QCOMPARE(answeredWhenItFired, std::optional(false));
    QCOMPARE(core_.sent().count(u"vaultCreateWithPassphrase"_s), 1);
    QVERIFY2(!shown.form->trouble(), qPrintable(shown.form->trouble().value_or(QString())));
    QCOMPARE(shown.texts(), (QStringList{QString(), QString()}));
    QCOMPARE(shown.button()->label(), english().createTheVault());
    QCOMPARE(shown.ground.home()->vaultState(), VaultState::unlocked);
    QCOMPARE(shown.done, 1);
  }

  // The eye shows and hides one field; shown or hidden, nothing learns or
  // predicts what is typed.
  void theEyeShowsOneField() {
    Shown shown(Mode::creating);
    QVERIFY(shown.up());
    QButton* eye = shown.form->findChild<QButton*>(u"passphrase-first-eye"_s);
    QVERIFY(eye);
    const Qt::InputMethodHints privateHints = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    struct Step {
      QLineEdit::EchoMode first;
      QString tip;
    };
    const Step steps[] = {{QLineEdit::Password, english().showNamed(english().passphrase())},
                          {QLineEdit::Normal, english().hideNamed(english().passphrase())},
                          {QLineEdit::Password, english().showNamed(english().passphrase())}};
    // Each step checks first and clicks after, so the three steps cover hidden, shown and hidden
    // again. The second field must stay hidden throughout.
    for (const Step& step : steps) {
      QCOMPARE(shown.field(0)->echoMode(), step.first);
      QCOMPARE(shown.field(1)->echoMode(), QLineEdit::Password);
      QCOMPARE(eye->toolTip(), step.tip);
      QCOMPARE(eye->accessibleName(), step.tip);
      // QLineEdit drops these hints itself when its echo mode goes to Normal, so the form has to
      // set them again after the switch. Only ImhHiddenText may follow the echo mode.
      QCOMPARE(shown.field(0)->inputMethodHints() & privateHints, privateHints);
      QCOMPARE(bool(shown.field(0)->inputMethodHints() & Qt::ImhHiddenText), step.first == QLineEdit::Password);
      eye->click();
    }
  }

  // A change is made in a dialog, which its `done` answers once it has
  // worked.
  void aChangeClosesItsDialog() {
    QVERIFY(aLockedVault());
    QWidget window;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Ground ground;
    int done = 0;
    // Turns null by itself if the form is deleted along with its dialog.
    QPointer<VaultKeyForm> form;
    const auto closed = ask<bool>(&window, [&](Answering<bool> answering) {
      auto* card = new DialogCard(english(), u"change-passphrase"_s, QString());
      // `answering` is taken by value because this callback runs long after the function building
      // the card has returned; `done` belongs to the test and outlives the dialog.
      form = new VaultKeyForm(english(), ground, Mode::changing, [&done, answering] {
        ++done;
        answering.give(true);
      });
      card->body()->addWidget(form);
      return card;
    });
    // Already set here because the card is built during the call to `ask`, not later from the
    // event loop.
    QVERIFY(form);
    QVERIFY(Overlay::topmostIn(&window));
    const QString wanted = u"a new passphrase"_s;
    // The current passphrase goes first, then the new one twice.
    QTest::keyClicks(form->findChild<QLineEdit*>(u"passphrase-first"_s), kPassphrase);
    QTest::keyClicks(form->findChild<QLineEdit*>(u"passphrase-second"_s), wanted);
    QTest::keyClicks(form->findChild<QLineEdit*>(u"passphrase-third"_s), wanted);
    QTest::keyClick(form->findChild<QLineEdit*>(u"passphrase-third"_s), Qt::Key_Return);
    AWAIT_VERIFY(closed.isDone());
    QCOMPARE(closed.value(), std::optional(true));
    QCOMPARE(done, 1);
    QVERIFY(!Overlay::topmostIn(&window));
    // The vault stays locked and opens with the new one only.
    AWAIT_API_ERROR(old, api::vaultUnlockWithPassphrase(kPassphrase), ApiError_VaultAuthenticationFailed);
    AWAIT_VALUE(unlocked, api::vaultUnlockWithPassphrase(wanted));
    QVERIFY(unlocked.is<VaultUnlockOutcome_Unlocked>());
  }

  void codePointsAreCharacters() {
    struct Case {
      const char* name;
      QString text;
      qsizetype count;
    };
    // A surrogate pair counts once and a lone half counts as one character of its own. "a", a pair
    // and "b" are four UTF-16 units but 3 characters; a lone high half followed by "a" gives 2.
    const Case cases[] = {
        {"empty", QString(), 0},
        {"letters", u"abc"_s, 3},
        {"accented", u"\u00e9t\u00e9"_s, 3},
        {"a pair", QString::fromUcs4(U"a\U0001F98Ab"), 3},
        {"a lone high half", QString(QChar(0xD83E)) + u"a"_s, 2},
        {"a lone low half", u"a"_s + QString(QChar(0xDD8A)), 2},
    };
    for (const Case& c : cases) QVERIFY2(codePointsIn(c.text) == c.count, c.name);
  }
};

}  // namespace quillet::app

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(quillet::app::VaultKeyFormTest)
#include "vault_key_form_test.moc"
