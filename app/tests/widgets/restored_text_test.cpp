// The restored text as a layout uses it: asked for its height at other
// widths (a size hint, a column trying widths), it keeps the layout it is
// painted at, and answers each width as a text laid out only there would.
#include "widgets/bits/restored_text.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

QList<Segment> aLetter() {
  return {Segment(u"The rent for the flat of "_s, Piece::words), Segment(u"Anna Schneider"_s, Piece::restored),
          Segment(u" is due on the first of the month, as "_s, Piece::words),
          Segment(u"__Q_ZZ99_PERSON_AB12__"_s, Piece::unresolved), Segment(u" wrote."_s, Piece::words)};
}

}  // namespace

class RestoredTextTest : public QObject {
  Q_OBJECT

 private slots:
  void otherWidthsLeaveThePaintedLayout() {
    RestoredText text(aLetter(), 14);
    text.resize(200, text.heightForWidth(200));
    const int widths[] = {480, 120, 900, 200};
    QList<int> heights;
    for (int width : widths) heights << text.heightForWidth(width);
    (void)text.grab();
    QCOMPARE(text.document().textWidth(), 200.0);

    for (qsizetype i = 0; i < heights.size(); ++i) {
      const QByteArray width = QByteArray::number(widths[i]);
      QVERIFY2(text.heightForWidth(widths[i]) == heights[i], width);
      RestoredText fresh(aLetter(), 14);
      QVERIFY2(heights[i] == fresh.heightForWidth(widths[i]), width);
    }
    (void)text.sizeHint();
    QCOMPARE(text.document().textWidth(), 200.0);
    QVERIFY(heights[1] > heights[0]);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::RestoredTextTest)
#include "restored_text_test.moc"
