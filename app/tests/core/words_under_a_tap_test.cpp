// The word a tap means and the pair a second tap means: runs between
// separators without the punctuation at their ends, the next word only on
// the same line.
#include "core/words_under_a_tap.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

using Found = std::optional<TextRange>;

// Turns a result into text so that one string column can hold both outcomes, with "(none)"
// standing for no word. `end` is exclusive, and sliced() needs the range to lie inside `text`.
QString shown(const QString& text, const Found& found) {
  return found ? text.sliced(found->start, found->end - found->start) : u"(none)"_s;
}

}  // namespace

class WordsUnderATapTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before wordAt() and then calls that slot once for each row. The qsizetype
  // casts matter: a row's values must have exactly the type of their column.
  void wordAt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<QString>("word");
    QTest::newRow("punctuation around a name") << u"see (Müller), then"_s << qsizetype(6) << u"Müller"_s;
    QTest::newRow("on the bracket itself") << u"see (Müller), then"_s << qsizetype(4) << u"Müller"_s;
    QTest::newRow("punctuation alone") << u"a -- b"_s << qsizetype(2) << u"(none)"_s;
    // Offset 5 is the space itself; neither neighbour is taken.
    QTest::newRow("on a space") << u"Hello world"_s << qsizetype(5) << u"(none)"_s;
    QTest::newRow("after the last character") << u"Hello"_s << qsizetype(5) << u"(none)"_s;
    QTest::newRow("past the end") << u"Hello"_s << qsizetype(50) << u"(none)"_s;
    // The two ends differ: a negative offset counts as 0, while one at or past the length finds
    // nothing.
    QTest::newRow("before the start is the start") << u"Hello world"_s << qsizetype(-3) << u"Hello"_s;
    // Offsets count UTF-16 units: the emoji fills 3 and 4, so 6 is the first "n". Only the full
    // stop is trimmed.
    QTest::newRow("an emoji at the edge stays") << u"to 😀Anna."_s << qsizetype(6) << u"😀Anna"_s;
    QTest::newRow("a combining accent is part of it") << u"Jose\u0301 Anna"_s << qsizetype(1) << u"Jose\u0301"_s;
    QTest::newRow("Arabic letters") << u"قال محمد:"_s << qsizetype(5) << u"محمد"_s;
    // Punctuation inside a run stays, so the hyphen is kept and the final full stop goes.
    QTest::newRow("digits") << u"call 555-0100."_s << qsizetype(7) << u"555-0100"_s;
    QTest::newRow("no-break space separates") << u"Anna\u00A0Berg"_s << qsizetype(6) << u"Berg"_s;
    QTest::newRow("a form feed separates") << u"end\fStart"_s << qsizetype(5) << u"Start"_s;
  }
  void wordAt() {
    QFETCH(QString, text);
    QFETCH(qsizetype, offset);
    QFETCH(QString, word);
    // Qualified because the slot of the same name hides the free function inside this class.
    QCOMPARE(shown(text, quillet::app::wordAt(text, offset)), word);
  }

  // Offset 0 is already the end here, so there is no character to look at.
  void anEmptyTextHasNoWord() {
    QVERIFY(!quillet::app::wordAt(u""_s, 0));
    QVERIFY(!quillet::app::wordPairAt(u""_s, 0));
  }

  void wordPairAt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<QString>("pair");
    // The pair is one range from the first word's start to the second's end, so the comma trimmed
    // from a single word is kept between them.
    QTest::newRow("the next word on the line") << u"Hello, world"_s << qsizetype(2) << u"Hello, world"_s;
    QTest::newRow("over several spaces") << u"Anna   Berg lives"_s << qsizetype(0) << u"Anna   Berg"_s;
    QTest::newRow("a line feed between") << u"alpha\nbeta"_s << qsizetype(1) << u"alpha"_s;
    QTest::newRow("a carriage return between") << u"alpha \r\nbeta"_s << qsizetype(1) << u"alpha"_s;
    QTest::newRow("the last word of the text") << u"Hello, world"_s << qsizetype(9) << u"world"_s;
    QTest::newRow("spaces, then the end") << u"world  "_s << qsizetype(1) << u"world"_s;
    // The next run is "--", which holds no word; the search stops there and does not go on to
    // "Berg".
    QTest::newRow("punctuation follows") << u"Anna -- Berg"_s << qsizetype(1) << u"Anna"_s;
    QTest::newRow("on a separator") << u"Anna Berg"_s << qsizetype(4) << u"(none)"_s;
  }
  void wordPairAt() {
    QFETCH(QString, text);
    QFETCH(qsizetype, offset);
    QFETCH(QString, pair);
    QCOMPARE(shown(text, quillet::app::wordPairAt(text, offset)), pair);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::WordsUnderATapTest)
#include "words_under_a_tap_test.moc"
