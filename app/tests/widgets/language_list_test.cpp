// Picking a language on the real core: the question asked before a new text
// is read offers the packs of the six languages with a pack of their own and
// answers with one, or with none; the list of every language puts those with
// a dictionary first and ticks the chosen one. Arrow keys walk the choices
// in reading order, mirrored in Arabic, and Enter takes one.
#include "widgets/language_list/language_choices.h"
#include "widgets/language_list/the_language_of_a_new_session.h"

#include "controls_support.h"
#include "core/session_state/ground.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/overlay.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// The tests only ask whether an id is in this list. The order they expect in a card comes from the
// packs of the snapshot, so a change of order here changes nothing.
const QStringList kSix{u"ar"_s, u"de"_s, u"en"_s, u"es"_s, u"fr"_s, u"sv"_s};

// The home snapshot with packs of the test's own in place of the core's.
class PacksOfItsOwn : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  // Fill this before the refresh that should see it: each call takes a copy of the list as it
  // stands then, and a later change shows only in the next call.
  QList<PackRow> packs;

  // The wrapped call runs as usual and only the packs are swapped in its answer. The Pending
  // handed back is the one the continuation completes, so a caller waits on it just as on the
  // core's own.
  Pending<CallResult<HomeSnapshot>> qCoreApiHomeSnapshot() const override {
    Pending<CallResult<HomeSnapshot>> answer;
    ForwardingBridgeApi::qCoreApiHomeSnapshot().then(
        QCoreApplication::instance(), [answer, packs = packs](const CallResult<HomeSnapshot>& home) {
          // A failure goes on unchanged, since it holds no snapshot to take the other parts from.
          if (!home) return answer.complete(home);
          answer.complete(HomeSnapshot(home->revision(), home->vaultState(), home->identities(), home->values(),
                                       home->profiles(), packs, home->providers(), home->settings(), home->kinds()));
        });
    return answer;
  }
};

// The languages of the test's own in place of the core's.
class LanguagesOfItsOwn : public ForwardingBridgeApi {
 public:
  using ForwardingBridgeApi::ForwardingBridgeApi;
  QList<LanguageRow> rows;

  // Answers at once with a finished result and never asks the core. The other calls, the home
  // snapshot among them, are still forwarded, so a refresh works as before.
  Pending<CallResult<QList<LanguageRow>>> qCoreApiLanguages() const override {
    return Pending<CallResult<QList<LanguageRow>>>::done(rows);
  }
};

// The id fills the third argument too. These tests look at the id and the name alone, so the rest
// is left plain or empty.
PackRow aPack(const QString& id, const QString& name) { return PackRow(id, name, id, u"1"_s, {}, QString(), 0, 0); }

// A parent for the question's overlay. The direction is set before anything is put inside, and
// child widgets inherit it, so a test mirrors the card by giving the window a direction.
struct Window {
  QWidget widget;
  explicit Window(Qt::LayoutDirection direction = Qt::LeftToRight) {
    widget.setLayoutDirection(direction);
    widget.resize(1000, 700);
  }
  // Waits until the window is active, not merely exposed: QApplication::focusWidget() is null
  // while no window of the application is active, and the key tests send their keys there.
  bool up() {
    widget.show();
    return QTest::qWaitForWindowActive(&widget);
  }
  // Null when no overlay is open. offered() uses the result unchecked, so call it only while the
  // question is up.
  QWidget* card() const {
    Overlay* overlay = Overlay::topmostIn(&widget);
    return overlay ? overlay->card() : nullptr;
  }
  // The keys of the offered languages, in the order they stand in the card.
  QStringList offered() const {
    QStringList keys;
    for (const QButton* button : card()->findChildren<QButton*>()) {
      // The prefix has 21 characters, so "new-session-language-sv" gives "sv". Buttons with
      // another name, such as "not-now", are passed over.
      if (button->objectName().startsWith(u"new-session-language-"_s)) keys << button->objectName().mid(21);
    }
    return keys;
  }
};

// Runs the event loop until the refresh is done or the wait is used up. A refresh that finishes
// but leaves trouble on the ground counts as failed too.
bool refreshed(Ground& ground) {
  auto refresh = ground.refresh();
  return QTest::qWaitFor([&] { return refresh.isDone(); }, testing::coreWaitMs) && !ground.trouble();
}

// Empty when nothing has the focus, so a lost focus shows as a failed comparison and not as a null
// pointer.
QString focusedKey() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

}  // namespace

class LanguageListTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  void theSixArePackedForANewSession() {
    // The core's own packs: the six, in its order.
    {
      Ground ground;
      QVERIFY(refreshed(ground));
      Window window;
      QVERIFY(window.up());
      const auto answer = askTheLanguageOfANewSession(&window.widget, testing::catalogueOf(u"en"_s), ground);
      QVERIFY(window.card());
      // The expected ids are filtered from the same snapshot the question reads, which checks both
      // the choice of packs and their order.
      QStringList expected;
      for (const PackRow& pack : ground.home()->packs()) {
        if (kSix.contains(pack.id())) expected << pack.id();
      }
      QCOMPARE(window.offered(), expected);
      // Needed beside the comparison above: if the core lost one of the six packs, both lists
      // would shrink together and still be equal.
      QCOMPARE(expected.size(), 6);
      const auto german = std::ranges::find(ground.home()->packs(), u"de"_s, &PackRow::id);
      // The button carries the pack's own name from the snapshot, though the question is asked
      // with the English catalogue.
      QCOMPARE(window.card()->findChild<QButton*>(u"new-session-language-de"_s)->label(), german->name());
      QVERIFY2(quillet::testing::controlsBreakingTheRule(*window.card()).isEmpty(),
               qPrintable(quillet::testing::controlsBreakingTheRule(*window.card()).join(u"; "_s)));
      // Closing the overlay from outside must settle the answer as well; a caller would otherwise
      // wait for ever.
      Overlay::topmostIn(&window.widget)->closeOverlay();
      QTRY_VERIFY(answer.isDone());
    }
    struct Case {
      const char* name;
      QList<PackRow> packs;
      bool home;
      QStringList offered;
    };
    // In the first case "nl" is not one of the six and "en-x" only begins like one, so ids have to
    // match whole. "sv" stays before "ar" because the packs keep the snapshot's order and are not
    // sorted.
    const Case cases[] = {
        {"packs outside the six", {aPack(u"nl"_s, u"Nederlands"_s), aPack(u"sv"_s, u"Svenska"_s),
                                   aPack(u"en-x"_s, u"English (x)"_s), aPack(u"ar"_s, u"العربية"_s)},
         true, {u"sv"_s, u"ar"_s}},
        {"no pack of the six", {aPack(u"nl"_s, u"Nederlands"_s)}, true, {}},
        {"no home snapshot", {}, false, {}},
    };
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      Ground ground;
      // Without a home the ground is never refreshed, so the question has to open on a ground that
      // holds no snapshot.
      if (c.home) {
        auto& front = core_.putInFront<PacksOfItsOwn>();
        front.packs = c.packs;
        QVERIFY2(refreshed(ground), context);
      }
      Window window;
      QVERIFY2(window.up(), context);
      const auto answer = askTheLanguageOfANewSession(&window.widget, testing::catalogueOf(u"en"_s), ground);
      QVERIFY2(window.offered() == c.offered, context);
      // Even with no language to offer, the card keeps a way to answer.
      QVERIFY2(window.card()->findChild<QButton*>(u"not-now"_s), context);
      Overlay::topmostIn(&window.widget)->closeOverlay();
      QTRY_VERIFY(answer.isDone());
    }
  }

  void theAnswers() {
    Ground ground;
    QVERIFY(refreshed(ground));
    const QString first = packsForANewSession(ground).first().id();
    struct Case {
      const char* name;
      std::function<void(QWidget* card)> act;
      // No value means the question ended without a language, which "Not now" and Escape share.
      std::optional<QString> answer;
    };
    // Both key cases send to the focused control and not to the overlay, so Escape has to find its
    // way from a language button to whatever closes the question.
    const Case cases[] = {
        {"a language clicked", [](QWidget* card) { card->findChild<QButton*>(u"new-session-language-fr"_s)->click(); },
         u"fr"_s},
        {"Enter on the first", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
         first},
        {"Not now", [](QWidget* card) { card->findChild<QButton*>(u"not-now"_s)->click(); }, std::nullopt},
        {"Escape", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, std::nullopt},
    };
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      Window window;
      QVERIFY2(window.up(), context);
      const auto answer = askTheLanguageOfANewSession(&window.widget, testing::catalogueOf(u"en"_s), ground);
      // The question itself must put the focus on the first language. The two key cases depend on
      // it, as they press no Tab and click nothing first.
      QVERIFY2(focusedKey() == u"new-session-language-"_s + first, qPrintable(focusedKey()));
      c.act(window.card());
      QTRY_VERIFY2(answer.isDone(), context);
      QVERIFY2(answer.value() == c.answer, qPrintable(context + ": " + answer.value().value_or(u"none"_s)));
    }
  }

  // Forward is the reading direction: Right in English, Left in Arabic,
  // where the row is mirrored; Down and Up go forward and back in both.
  void arrowsFollowTheReadingDirection() {
    Ground ground;
    QVERIFY(refreshed(ground));
    const QList<PackRow> packs = packsForANewSession(ground);
    // The walk below visits three different buttons, and packs[2] is read right after this.
    QVERIFY(packs.size() >= 3);
    const QString first = u"new-session-language-"_s + packs[0].id();
    const QString second = u"new-session-language-"_s + packs[1].id();
    const QString third = u"new-session-language-"_s + packs[2].id();
    struct Case {
      const char* name;
      Qt::LayoutDirection direction;
      Qt::Key forward;
      Qt::Key back;
    };
    const Case cases[] = {{"left to right", Qt::LeftToRight, Qt::Key_Right, Qt::Key_Left},
                          {"right to left", Qt::RightToLeft, Qt::Key_Left, Qt::Key_Right}};
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      Window window(c.direction);
      QVERIFY2(window.up(), context);
      // The catalogue is Arabic in both cases and only the window's direction differs, so the
      // mirroring and the arrows are shown to follow the layout direction and not the language.
      const auto answer = askTheLanguageOfANewSession(&window.widget, testing::catalogueOf(u"ar"_s), ground);
      QWidget* card = window.card();
      // Both corners are mapped to the card, so they can be compared however deeply the buttons
      // are nested in it.
      const int firstX = card->findChild<QButton*>(first)->mapTo(card, QPoint()).x();
      const int secondX = card->findChild<QButton*>(second)->mapTo(card, QPoint()).x();
      QVERIFY2((secondX > firstX) == (c.direction == Qt::LeftToRight), context);

      QVERIFY2(focusedKey() == first, context);
      QTest::keyClick(QApplication::focusWidget(), c.back);
      QVERIFY2(focusedKey() == first, context);  // the walk stops at the start
      QTest::keyClick(QApplication::focusWidget(), c.forward);
      QVERIFY2(focusedKey() == second, context);
      // Down goes one choice on in reading order, from the second to the third, and not to
      // whatever stands underneath.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      QVERIFY2(focusedKey() == third, context);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
      QVERIFY2(focusedKey() == second, context);
      // Key_Enter is the key of the number pad; theAnswers() presses Key_Return, so between them
      // both keys are covered. The focus is back on the second button, hence packs[1] below.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
      QTRY_VERIFY2(answer.isDone(), context);
      QVERIFY2(answer.value() == std::optional(packs[1].id()), context);
    }
  }

  void everyLanguageInTwoGroups() {
    Ground ground;
    QVERIFY(refreshed(ground));
    QStringList withRules;
    QStringList without;
    // Splits the codes into two groups and keeps the core's order within each; the list must show
    // the first group and then the second.
    for (const LanguageRow& row : ground.languages()) (row.hasRules() ? withRules : without) << row.code();
    // Both groups must have rows: the dividing line and its label are expected only then, and the
    // arrow walk at the end takes the last of one group and the first of the other.
    QVERIFY(!withRules.isEmpty());
    QVERIFY2(!without.isEmpty(), "the core knows languages it reads with general rules only");

    QStringList chosenCodes;
    // Keep this order of declaration. The choices live on the stack as a child of the window, so
    // they must be destroyed before it, or the window would delete them itself; the list of chosen
    // codes must outlive the callback that refers to it.
    Window window;
    LanguageChoices choices(testing::catalogueOf(u"en"_s), ground, u"de"_s,
                            [&](const QString& code) { chosenCodes << code; }, &window.widget);
    // No layout manages the choices inside this window, so they are given their size by hand.
    choices.resize(360, choices.sizeHint().height());
    QVERIFY(window.up());
    QStringList listed;
    QStringList ticked;
    for (const LanguageChoice* choice : choices.choices()) {
      listed << choice->code();
      if (choice->isChecked()) ticked << choice->code();
    }
    QCOMPARE(listed, withRules + without);
    QCOMPARE(ticked, QStringList{u"de"_s});
    QVERIFY(choices.findChild<QFrame*>(u"languages-supported-line"_s));
    QCOMPARE(choices.findChild<QLabel*>(u"languages-general-rules-only"_s)->text(),
             testing::catalogueOf(u"en"_s).generalRulesOnlyNoDictionary());
    auto* scroller = choices.findChild<QScrollArea*>(u"languages-scroller"_s);
    QVERIFY(scroller);
    // The list has a greatest height and scrolls what does not fit, however many languages the
    // core knows.
    QVERIFY(scroller->height() <= 330);
    QVERIFY2(quillet::testing::controlsBreakingTheRule(choices).isEmpty(),
             qPrintable(quillet::testing::controlsBreakingTheRule(choices).join(u"; "_s)));

    // A press chooses; the tick moves only when the owner says so.
    auto* french = choices.findChild<LanguageChoice*>(u"language-choice-fr"_s);
    french->setFocus();
    QTest::keyClick(french, Qt::Key_Return);
    // One press reports one code, and the choices do not mark it themselves.
    QCOMPARE(chosenCodes, QStringList{u"fr"_s});
    QVERIFY(!french->isChecked());
    choices.setChosen(u"fr"_s);
    QVERIFY(french->isChecked());
    QVERIFY(!choices.findChild<LanguageChoice*>(u"language-choice-de"_s)->isChecked());
    // The arrows walk the whole list, across the two groups.
    choices.findChild<LanguageChoice*>(u"language-choice-"_s + withRules.last())->setFocus();
    // Down from the last language with rules must reach the first without, past the line and the
    // label, which take no part in the walk.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(focusedKey(), u"language-choice-"_s + without.first());
  }

  // With no language in the second group, neither the dividing line nor its label may be built.
  void whenEveryLanguageHasRules() {
    struct Case {
      const char* name;
      QString chosen;
    };
    // A chosen code that matches no row ticks nothing; the list must not fall back to its first
    // row.
    const Case cases[] = {{"a code no row carries", u"xx"_s}, {"a code of a row", u"sv"_s}};
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      auto& front = core_.putInFront<LanguagesOfItsOwn>();
      front.rows = {LanguageRow(u"en"_s, u"English"_s, true), LanguageRow(u"sv"_s, u"Svenska"_s, true)};
      Ground ground;
      QVERIFY2(refreshed(ground), context);
      // The callback may stay empty, since nothing is pressed here and the choices are only looked
      // at, not shown.
      LanguageChoices choices(testing::catalogueOf(u"en"_s), ground, c.chosen, {});
      QVERIFY2(!choices.findChild<QFrame*>(u"languages-supported-line"_s), context);
      QVERIFY2(!choices.findChild<QLabel*>(u"languages-general-rules-only"_s), context);
      QStringList ticked;
      for (const LanguageChoice* choice : choices.choices()) {
        if (choice->isChecked()) ticked << choice->code();
      }
      QVERIFY2(ticked == (c.chosen == u"sv"_s ? QStringList{u"sv"_s} : QStringList()), context);
    }
  }
};

}  // namespace quillet::app

// The test class declares Q_OBJECT in a source file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(quillet::app::LanguageListTest)
#include "language_list_test.moc"
