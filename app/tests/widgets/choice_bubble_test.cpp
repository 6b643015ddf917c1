// The answer bubble: where it goes beside a word, what it says, and its two
// answers.
#include "widgets/bits/bubble_place.h"
#include "widgets/bits/choice_bubble.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/q_button.h"

#include "controls_support.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class ChoiceBubbleTest : public QObject {
  Q_OBJECT

 private slots:
  void whereTheBubbleGoes() {
    struct Case {
      const char* name;
      QSize window;
      QPoint word;
      int left;
      bool above;
      // Both edges leave 14 between bubble and word: a word at 300 gives a top of 300 + 14 = 314,
      // one at 620 in a window 720 high gives 720 - 620 + 14 = 114.
      int edge;  // the top edge below the word, or the bottom's distance from the window's bottom above it
    };
    // The bubble is 320 wide and centred on the word, 640 - 160 = 480, but keeps 12 from the
    // window's sides: at 1250 it stops at 1280 - 320 - 12 = 948. In a window 300 wide it cannot
    // fit, and the left margin of 12 wins. The last two cases pin the turning point: at 556 it
    // still goes below, at 557 above.
    const Case cases[] = {
        {"near the start", {1280, 720}, {50, 300}, 12, false, 314},
        {"near the end", {1280, 720}, {1250, 300}, 948, false, 314},
        {"in the middle", {1280, 720}, {640, 300}, 480, false, 314},
        {"a narrow window", {300, 720}, {250, 300}, 12, false, 314},
        {"a narrow window, near the start", {300, 720}, {0, 300}, 12, false, 314},
        {"100 above the bottom", {1280, 720}, {640, 620}, 480, true, 114},
        {"200 above the bottom", {1280, 720}, {640, 520}, 480, false, 534},
        {"just fits below", {1280, 720}, {640, 556}, 480, false, 570},
        {"one too low to fit below", {1280, 720}, {640, 557}, 480, true, 177},
    };
    for (const Case& c : cases) {
      const BubblePlace place = placeTheBubble(c.window, c.word);
      const QByteArray name = c.name;
      QVERIFY2(place.left == c.left, name + " left " + QByteArray::number(place.left));
      QVERIFY2(place.above == c.above, name);
      // Only the edge on the chosen side is compared; the other one is left unchecked.
      QVERIFY2((c.above ? place.bottom : place.top) == c.edge, name);
    }
  }

  void theBubbleStandsBesideTheWord() {
    QWidget screen;
    screen.resize(1280, 720);
    ChoiceBubble bubble(testing::catalogueOf(u"en"_s), u"Person"_s, 1, u"Looks like a name."_s, &screen);
    bubble.placeBy(QPoint(1250, 300));
    QCOMPARE(bubble.geometry().topLeft(), QPoint(948, 314));
    QCOMPARE(bubble.width(), 320);
    bubble.placeBy(QPoint(640, 620));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge, which
    // stands 14 above the word.
    QCOMPARE(bubble.geometry().bottom() + 1, 620 - 14);
  }

  void whatItSaysAndItsAnswers() {
    const AppLocalizations english = testing::catalogueOf(u"en"_s);
    QWidget screen;
    // The sentence is repeated to make a long reason: text() must give it back whole even though
    // the label is limited to three lines.
    const QString reason = u"A word that starts with a capital, after a title, in a line of its own. "_s.repeated(4);
    auto* bubble = new ChoiceBubble(english, u"Person"_s, 3, reason, &screen);
    QStringList texts;
    for (const QLabel* label : bubble->findChildren<QLabel*>()) texts << label->text();
    QVERIFY(texts.contains(u"Person"_s));
    QVERIFY(texts.contains(u"in 3 places"_s));
    auto* why = bubble->findChild<ElidingLabel*>();
    QCOMPARE(why->text(), reason);
    QCOMPARE(why->maxLines(), 3);

    QCOMPARE(bubble->protectButton()->objectName(), u"word-protect"_s);
    QCOMPARE(bubble->protectButton()->label(), u"Protect"_s);
    QVERIFY(bubble->protectButton()->isFilled());
    QCOMPARE(bubble->leaveButton()->objectName(), u"word-leave"_s);
    QCOMPARE(bubble->leaveButton()->label(), u"Leave it"_s);
    QVERIFY(!bubble->leaveButton()->isFilled());
    QCOMPARE(testing::controlsBreakingTheRule(*bubble), QStringList());

    // The spies must be listening before the clicks. The leave count is read after the first click
    // too, so that one button giving both answers would be noticed.
    QSignalSpy protect(bubble, &ChoiceBubble::protectChosen);
    QSignalSpy leave(bubble, &ChoiceBubble::leaveChosen);
    bubble->protectButton()->click();
    QCOMPARE(protect.count(), 1);
    QCOMPARE(leave.count(), 0);
    bubble->leaveButton()->click();
    QCOMPARE(leave.count(), 1);
  }

  void onePlaceSaysNoCount() {
    QWidget screen;
    ChoiceBubble bubble(testing::catalogueOf(u"en"_s), u"Phone"_s, 1, u"A phone number."_s, &screen);
    // The count would read like "in 3 places", so no label may begin with "in " when there is a
    // single place.
    for (const QLabel* label : bubble.findChildren<QLabel*>()) QVERIFY(!label->text().startsWith(u"in "_s));
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::ChoiceBubbleTest)
#include "choice_bubble_test.moc"
