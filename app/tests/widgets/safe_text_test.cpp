// The Safe text: which tokens become chips, that a selection reaching into a
// chip takes the whole token so a copy gives it as it stands, that without
// chips every unit can be selected, and that a screen reader hears the
// tokens, never the chips.
#include "widgets/document_text/safe_text.h"

#include "support/sentences.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using testing::english;

const QString tagOfEight = u"__Q_AB12_PERSON_TAG12345__"_s;
const QString tagOfFour = u"__Q_AB12_IBAN_7Y3K__"_s;
const QString tagOfThree = u"__Q_AB12_IBAN_7Y3__"_s;

struct Shown {
  Shown(const QString& text, bool chips) : view(english()) {
    view.setChips(chips);
    view.setText(text);
    view.resize(900, 200);
    view.show();
  }

  // A point `share` of the way along the first box of the text's first
  // occurrence of `part`.
  QPointF along(const QString& part, qreal share) {
    const qsizetype start = view.text().indexOf(part);
    const QRectF box = view.boxesOf(start, start + part.size()).front();
    return {box.left() + box.width() * share, box.center().y()};
  }

  // Drags with the mouse from one point to another and copies.
  QString dragAndCopy(QPointF from, QPointF to) {
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(view.viewport(), to.toPoint());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to.toPoint());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
  }

  SafeText view;
};

}  // namespace

class SafeTextTest : public QObject {
  Q_OBJECT

 private slots:
  void tokensAsChips() {
    const QString text = u"To "_s + tagOfEight + u" and "_s + tagOfFour + u" or "_s + tagOfThree + u"."_s;
    struct Case {
      const char* name;
      bool chips;
      QString from;
      qreal fromShare;
      QString to;
      qreal toShare;
      QString copied;  // empty: only part of the token
    };
    const std::vector<Case> cases = {
        {"over two chips, from inside one to inside the other", true, tagOfEight, 0.25, tagOfFour, 0.75,
         tagOfEight + u" and "_s + tagOfFour},
        {"within one chip", true, tagOfFour, 0.3, tagOfFour, 0.6, tagOfFour},
        {"a tag of three is no chip", true, tagOfThree, 0.25, tagOfThree, 0.75, {}},
        {"without chips every unit can be selected", false, tagOfEight, 0.25, tagOfEight, 0.75, {}},
    };
    for (const Case& c : cases) {
      Shown shown(text, c.chips);
      QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
      const QString copied = shown.dragAndCopy(shown.along(c.from, c.fromShare), shown.along(c.to, c.toShare));
      if (!c.copied.isEmpty()) {
        QVERIFY2(copied == c.copied, qPrintable(QLatin1String(c.name) + u": "_s + copied));
      } else {
        QVERIFY2(!copied.isEmpty() && c.from.contains(copied) && copied != c.from,
                 qPrintable(QLatin1String(c.name) + u": "_s + copied));
      }
    }
  }

  void chipsAreDrawnShorterThanTheirTokens() {
    const QString text = u"To "_s + tagOfEight + u" and "_s + tagOfThree;
    Shown chips(text, true);
    Shown plain(text, false);
    const auto width = [](Shown& shown, const QString& token) {
      const qsizetype start = shown.view.text().indexOf(token);
      qreal total = 0;
      for (const QRectF& box : shown.view.boxesOf(start, start + token.size())) total += box.width();
      return total;
    };
    QVERIFY(width(chips, tagOfEight) < width(plain, tagOfEight));
    // A tag of three is not a token: drawn in the body face in both.
    QVERIFY(std::abs(width(chips, tagOfThree) - width(plain, tagOfThree)) < 0.5);
  }

  void theKeyboardStepsOverAChipWhole() {
    Shown shown(tagOfFour + u" next"_s, true);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    QTest::keyClick(&shown.view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(shown.view.selection(), (TextRange{0, tagOfFour.size()}));
    QTest::keyClick(&shown.view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(shown.view.selection(), (TextRange{0, 0}));
  }

  // Tokens side by side in a right-to-left line stand as units of their own
  // in the order they are read, from the right, chips or not, each token
  // whole; what is copied is the text as it stands.
  void sideBySideTokensStandInTheOrderRead() {
    const QStringList tokens = {tagOfEight, tagOfFour, u"__Q_AB12_PERSON_9F03__"_s};
    const QString text = u"نرجو من المهندس "_s + tokens.join(u' ') + u" المحترم مراجعة العقد"_s;
    for (const bool chips : {true, false}) {
      Shown shown(text, chips);
      shown.view.setTextDirection(Qt::RightToLeft);
      QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
      qreal right = std::numeric_limits<qreal>::max();
      for (const QString& token : tokens) {
        const qsizetype start = text.indexOf(token);
        const std::vector<QRectF> boxes = paintedOnce(shown.view.boxesOf(start, start + token.size()));
        // One box: the token is one unit, its ends beside its middle.
        QVERIFY2(boxes.size() == 1, qPrintable(token));
        QVERIFY2(boxes.front().right() < right, qPrintable(u"chips "_s + QString::number(chips) + u": "_s + token));
        right = boxes.front().left();
      }
      shown.view.selectAll();
      QGuiApplication::clipboard()->clear();
      QTest::keyClick(&shown.view, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }
  }

  // Without chips the keys step over a token unit by unit, each press one
  // unit, the ends of the token's isolate no stop of their own.
  void withoutChipsTheKeysStepUnitByUnit() {
    const QString text = u"to "_s + tagOfFour + u" next"_s;
    Shown shown(text, false);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    const qsizetype start = text.indexOf(tagOfFour);
    const qsizetype end = start + tagOfFour.size();
    shown.view.setSelection(start - 1, start - 1);
    for (qsizetype at = start; at <= end + 1; ++at) {
      QTest::keyClick(&shown.view, Qt::Key_Right, Qt::ShiftModifier);
      QCOMPARE(shown.view.selection(), (TextRange{start - 1, at}));
    }
    for (qsizetype at = end; at >= start - 1; --at) {
      QTest::keyClick(&shown.view, Qt::Key_Left, Qt::ShiftModifier);
      QCOMPARE(shown.view.selection(), (TextRange{std::min(start - 1, at), std::max(start - 1, at)}));
    }
  }

  void aScreenReaderHearsTheTokens() {
    const QString text = u"Dear "_s + tagOfEight + u","_s;
    Shown shown(text, true);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&shown.view);
    QCOMPARE(reader->text(QAccessible::Name), u"Safe — AI will receive"_s);
    QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()), text);
  }

  void pageEdgesAreGivenInTheText() {
    Shown shown(u"one\n\ntwo "_s + tagOfEight + u"\n\nthree"_s, true);
    shown.view.setPageEdges({{4, 2}, {40, 3}});
    const auto heights = shown.view.pageEdgeHeights();
    QCOMPARE(heights->size(), 2u);
    QVERIFY((*heights)[0] > 0 && (*heights)[1] > (*heights)[0]);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::SafeTextTest)
#include "safe_text_test.moc"
