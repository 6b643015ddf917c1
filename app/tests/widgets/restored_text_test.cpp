// The restored text as a layout uses it: asked for its height at other
// widths (a size hint, a column trying widths), it keeps the layout it is
// painted at, and answers each width as a text laid out only there would.
// A number in an Arabic sentence is drawn as written, also when its groups
// fall into two runs or are written in Arabic-Indic digits, and read out as
// written.
#include "widgets/bits/restored_text.h"

#include "number_groups_support.h"
#include "screens/chat/chat_turn.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

QList<Segment> aLetter() {
  return {Segment(u"The rent for the flat of "_s, Piece::words), Segment(u"Anna Schneider"_s, Piece::restored),
          Segment(u" is due on the first of the month, as "_s, Piece::words),
          Segment(u"__Q_ZZ99_PERSON_AB12__"_s, Piece::unresolved), Segment(u" wrote."_s, Piece::words)};
}

// Where the middle of the first place of `part` stands in the laid-out
// text: the middle of the glyphs drawn for its middle character.
std::optional<qreal> xInside(TextOfRuns& text, const QString& part) {
  (void)text.grab();
  const QTextDocument& document = text.document();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const qsizetype at = block.text().indexOf(part);
    if (at < 0) continue;
    (void)document.documentLayout()->blockBoundingRect(block);
    const int middle = int(at + part.size() / 2);
    const QTextLine line = block.layout()->lineForTextPosition(middle);
    const QList<QGlyphRun> runs = line.isValid() ? line.glyphRuns(middle, 1) : QList<QGlyphRun>();
    if (!runs.isEmpty()) return runs.first().boundingRect().center().x();
  }
  return std::nullopt;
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

  // Tokens side by side in an Arabic sentence stand as units of their own,
  // in the order they are read: the first right of the second. So do the
  // tokens that stayed tokens in a restored text and those of the chat's
  // coded text; each is read out as written.
  void tokensSideBySideStandInTheOrderRead() {
    const QString first = u"__Q_ZZ99_PERSON_AB12__"_s;
    const QString second = u"__Q_ZZ99_PERSON_CD34__"_s;
    const QString written = u"نرجو من المهندس "_s + first + u" "_s + second + u" مراجعة العقد."_s;
    RestoredText restored({Segment(u"نرجو من المهندس "_s, Piece::words), Segment(first, Piece::unresolved),
                           Segment(u" "_s, Piece::words), Segment(second, Piece::unresolved),
                           Segment(u" مراجعة العقد."_s, Piece::words)},
                          14);
    const std::unique_ptr<QWidget> coded(codedText(written));
    for (TextOfRuns* text : {static_cast<TextOfRuns*>(&restored), qobject_cast<TextOfRuns*>(coded.get())}) {
      QVERIFY(text);
      text->resize(600, text->heightForWidth(600));
      const std::optional<qreal> right = xInside(*text, first);
      const std::optional<qreal> left = xInside(*text, second);
      QVERIFY(right && left);
      QVERIFY2(*right > *left, qPrintable(text->document().toPlainText()));
      QCOMPARE(text->accessibleName(), written);
    }
  }

  void aNumberInAnArabicSentenceReadsAsWritten() {
    const QString number = u"02 2345 6789"_s;
    // The same in the digits Arabic letters are often written with.
    const QString indic = u"\u0660\u0661\u0661 \u0668\u0666\u0663 \u0660\u0666\u0664\u0665"_s;
    struct Case {
      const char* name;
      QString number;
      QList<Segment> segments;
    };
    const Case cases[] = {
        {"put back whole", number,
         {Segment(u"هاتف المكتب: "_s, Piece::words), Segment(number, Piece::restored),
          Segment(u"، شكراً."_s, Piece::words)}},
        {"its groups in two runs", number,
         {Segment(u"هاتف المكتب: 02 "_s, Piece::words), Segment(u"2345 6789"_s, Piece::restored),
          Segment(u"، شكراً."_s, Piece::words)}},
        {"among plain words", number, {Segment(u"اتصل على "_s + number + u" اليوم."_s, Piece::words)}},
        {"Arabic-Indic digits put back whole", indic,
         {Segment(u"هاتف المكتب: "_s, Piece::words), Segment(indic, Piece::restored),
          Segment(u"، شكراً."_s, Piece::words)}},
        {"Arabic-Indic digits among plain words", indic,
         {Segment(u"اتصل على "_s + indic + u" اليوم."_s, Piece::words)}},
    };
    for (const Case& c : cases) {
      RestoredText text(c.segments, 14);
      text.resize(600, text.heightForWidth(600));
      const QString fault = testing::groupsOutOfOrder(text, c.number);
      QVERIFY2(fault.isEmpty(), qPrintable(QString::fromUtf8(c.name) + u": "_s + fault));
      // Each run keeps its own look and its place.
      QStringList runs;
      for (auto it = text.document().begin().begin(); !it.atEnd(); ++it) runs << it.fragment().text();
      QStringList written;
      for (const Segment& segment : c.segments) written << segment.text();
      QCOMPARE(runs.join(u'|').replace(QChar::Nbsp, u' '), written.join(u'|'));
      QCOMPARE(text.accessibleName(), written.join(QString()));
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::RestoredTextTest)
#include "restored_text_test.moc"
