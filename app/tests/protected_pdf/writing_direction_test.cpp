// Which way a text reads: the first strong character of a line decides, a
// token's Latin letters never do, and lines without direction stay in the
// block they stand in.
#include "core/protected_pdf/writing_direction.h"

#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

namespace {

// Runs tables of sample texts through paragraphDirection, directionBlocks and theWayTheTextReads
// and compares what comes back. The three build on one another in what they promise: a line has a
// direction or none, lines gather into blocks by it, and the first block speaks for the whole
// text. Blocks are compared through toString, so a row shows direction and text in one string,
// with ⏎ for a line break. The last test builds blocks by hand and checks that form and their use
// in a set.
const QString kToken = u"__Q_AB12_PERSON_1A2B3C4D__"_s;
const QString kArabic = u"مرحبا بكم"_s;

}  // namespace

class WritingDirectionTest : public QObject {
  Q_OBJECT

 private slots:
  void aLineTakesItsFirstStrongCharacter_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("direction");  // -1 none
    // The column is a plain int so that "no direction" fits in it as -1, which the test also
    // substitutes for an empty optional.
    const int none = -1, ltr = int(Direction::leftToRight), rtl = int(Direction::rightToLeft);
    QTest::newRow("Latin") << u"Dear Anna"_s << ltr;
    QTest::newRow("Arabic") << kArabic << rtl;
    QTest::newRow("Hebrew") << u"שלום"_s << rtl;
    QTest::newRow("Greek") << u"Καλημέρα"_s << ltr;
    QTest::newRow("Arabic first") << kArabic + u" Anna"_s << rtl;
    QTest::newRow("Latin first") << u"Anna "_s + kArabic << ltr;
    QTest::newRow("digits and signs") << u"+966 50 123 4567 — 12.5 %"_s << none;
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("a token alone") << kToken << none;
    QTest::newRow("a token before Arabic") << kToken + u" "_s + kArabic << rtl;
    QTest::newRow("a token glued to Arabic") << kToken + kArabic << rtl;
    QTest::newRow("presentation forms") << u"\uFEB3\uFEE0\uFE8E\uFEE1"_s << rtl;
    // Only the capital form counts as a token, so here the Q is an ordinary Latin letter and
    // decides the line.
    QTest::newRow("lower case is no token") << u"__Q_ab__"_s << ltr;
    QTest::newRow("CJK has none") << u"東京"_s << none;
  }
  void aLineTakesItsFirstStrongCharacter() {
    QFETCH(QString, line);
    QFETCH(int, direction);
    const std::optional<Direction> found = paragraphDirection(line);
    QCOMPARE(found ? int(*found) : -1, direction);
  }

  void linesGatherInBlocks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("blocks");  // as their text forms
    // Even an empty text gives one block, so a caller can rely on a first one.
    QTest::newRow("empty text") << QString() << QStringList{u"ltr: "_s};
    QTest::newRow("Arabic then English")
        << kArabic + u"\nDear Anna"_s << QStringList{u"rtl: "_s + kArabic, u"ltr: Dear Anna"_s};
    QTest::newRow("digits and a token stay in the Arabic block")
        << kArabic + u"\n123 456\n"_s + kToken + u"\n"_s + kArabic
        << QStringList{u"rtl: "_s + kArabic + u"⏎123 456⏎"_s + kToken + u"⏎"_s + kArabic};
    // The empty line and 2025 have nothing before them to join, so they wait for the Arabic line
    // and share its block. The break before Anna separates two blocks and belongs to neither.
    QTest::newRow("lines before the first direction take it")
        << u"\n2025\n"_s + kArabic + u"\nAnna"_s << QStringList{u"rtl: ⏎2025⏎"_s + kArabic, u"ltr: Anna"_s};
    QTest::newRow("no direction at all reads left to right")
        << u"123\n\n"_s + kToken << QStringList{u"ltr: 123⏎⏎"_s + kToken};
    // Four lines give three blocks: A, the Arabic and B each change the direction, while C reads
    // as B does and joins it.
    QTest::newRow("each change of direction starts a block")
        << u"A\n"_s + kArabic + u"\nB\nC"_s << QStringList{u"ltr: A"_s, u"rtl: "_s + kArabic, u"ltr: B⏎C"_s};
  }
  void linesGatherInBlocks() {
    QFETCH(QString, text);
    QFETCH(QStringList, blocks);
    QStringList found;
    for (const DirectionBlock& block : directionBlocks(text)) found.append(block.toString());
    QCOMPARE(found, blocks);
  }

  void theFirstBlockDecidesTheText() {
    QCOMPARE(theWayTheTextReads(QString()), Direction::leftToRight);
    // 2025 has no direction and goes into the Arabic block, so the text reads right to left
    // despite the English line after it.
    QCOMPARE(theWayTheTextReads(u"2025\n"_s + kArabic + u"\nDear Anna"_s), Direction::rightToLeft);
    QCOMPARE(theWayTheTextReads(u"Dear Anna\n"_s + kArabic), Direction::leftToRight);
  }

  void aBlockShowsItsLinesAndHashesByBothFields() {
    const DirectionBlock block{true, u"a\nb"_s};
    QCOMPARE(block.toString(), u"rtl: a⏎b"_s);
    QCOMPARE((DirectionBlock{false, QString()}).toString(), u"ltr: "_s);
    // Three entries leave two: the repeated block falls away, while the same text with the other
    // direction stays apart.
    const QSet<DirectionBlock> set{block, DirectionBlock{false, u"a\nb"_s}, block};
    QCOMPARE(set.size(), 2);
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_GUILESS_MAIN(quillet::app::protected_pdf::WritingDirectionTest)
#include "writing_direction_test.moc"
