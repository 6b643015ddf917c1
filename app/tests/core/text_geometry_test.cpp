// Lines and page edges of a text, the in-step mapping of two columns' scroll
// offsets, and the merging of selection boxes into rows filled once.
#include "core/text_geometry.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Marks a height or scroll offset that is not there. It is used for inputs alone; the expected
// values are all real numbers.
constexpr qreal nan = std::numeric_limits<qreal>::quiet_NaN();

}  // namespace

// QTest runs a slot once for each row of the slot with the same name and "_data" added. QFETCH
// finds a column by its name and type, so a column renamed or retyped in one must be changed in
// the other.
class TextGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  // The first line starts at 0 even in an empty text, and each line feed adds the offset just
  // after it. In "ab\ncd\n" the feeds stand at 2 and 5, which gives 3 and 6; 6 is the text's size,
  // so an empty last line is counted.
  void lineStartsByLineFeedsAlone_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<qsizetype>>("starts");
    QTest::newRow("empty text, one line") << u""_s << std::vector<qsizetype>{0};
    QTest::newRow("no line feed, one line") << u"a"_s << std::vector<qsizetype>{0};
    QTest::newRow("three line feeds, four lines") << u"\n\n\n"_s << std::vector<qsizetype>{0, 1, 2, 3};
    QTest::newRow("ends with a line feed") << u"ab\ncd\n"_s << std::vector<qsizetype>{0, 3, 6};
    // Only the line feed at 2 begins a line, at 3; the lone carriage return and the form feed
    // after it begin none.
    QTest::newRow("carriage returns and form feeds") << u"a\r\nb\rc\fd"_s << std::vector<qsizetype>{0, 3};
  }
  void lineStartsByLineFeedsAlone() {
    QFETCH(QString, text);
    QFETCH(std::vector<qsizetype>, starts);
    QCOMPARE(lineStarts(text), starts);
  }

  void lineOfOffset_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<int>("line");
    const QString text = u"ab\ncd\nef"_s;
    QTest::newRow("negative") << text << qsizetype(-1) << 0;
    QTest::newRow("start") << text << qsizetype(0) << 0;
    QTest::newRow("on the line feed") << text << qsizetype(2) << 0;
    QTest::newRow("right after a line feed") << text << qsizetype(3) << 1;
    QTest::newRow("last unit") << text << qsizetype(7) << 2;
    QTest::newRow("at the end") << text << qsizetype(8) << 2;
    QTest::newRow("past the end") << text << qsizetype(100) << 2;
    QTest::newRow("after a final line feed") << u"a\n"_s << qsizetype(2) << 1;
    QTest::newRow("empty text") << u""_s << qsizetype(0) << 0;
  }
  void lineOfOffset() {
    QFETCH(QString, text);
    QFETCH(qsizetype, offset);
    QFETCH(int, line);
    // The namespace is needed: inside the class the bare name would find this test slot, not the
    // function under test.
    QCOMPARE(app::lineOfOffset(text, offset), line);
  }

  // An edge holds the offset of the form feed itself and the number of the page that begins there.
  // Page 1 has no edge, so a text without form feeds gives an empty list, while one that opens
  // with a form feed has page 2 at offset 0.
  void edgesAtFormFeedsFromPageTwo_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<PageStart>>("edges");
    QTest::newRow("two form feeds") << u"one\ftwo\fthree"_s << std::vector<PageStart>{{3, 2}, {7, 3}};
    QTest::newRow("none") << u"one page\nonly"_s << std::vector<PageStart>{};
    QTest::newRow("at the very start") << u"\fnext"_s << std::vector<PageStart>{{0, 2}};
    QTest::newRow("side by side") << u"\f\f"_s << std::vector<PageStart>{{0, 2}, {1, 3}};
  }
  void edgesAtFormFeedsFromPageTwo() {
    QFETCH(QString, text);
    QFETCH(std::vector<PageStart>, edges);
    QCOMPARE(edgesOfDocument(text), edges);
  }

  // Edges are paired by page number, not by position, and a page is dropped when either side lacks
  // its edge or its height.
  void alignedEdgesPairsPagesInTheLeadersOrder() {
    const std::vector<PageStart> edgesA{{10, 2}, {20, 3}, {30, 4}, {40, 5}};
    const std::vector<qreal> heightsA{100, nan, 300, 400};
    // B names page 2 twice (the later counts), has no height for page 4 and
    // nothing for page 5; its order is not A's.
    const std::vector<PageStart> edgesB{{1, 3}, {2, 2}, {3, 2}, {4, 4}};
    const std::vector<qreal> heightsB{50, 10, 20, nan};
    // Page 2 alone survives: A has no height for page 3, B none for page 4 and no edge for page 5.
    // Of B's two heights for page 2, 10 and 20, the later is taken.
    const PairedHeights paired = alignedEdges(edgesA, heightsA, edgesB, heightsB);
    QCOMPARE(paired.from, (std::vector<qreal>{100}));
    QCOMPARE(paired.to, (std::vector<qreal>{20}));

    // With B leading, both of its edges for page 2 are kept, each paired with A's 100. A page
    // named twice is thus reduced to one only on the following side.
    const PairedHeights reversed = alignedEdges(edgesB, heightsB, edgesA, heightsA);
    QCOMPARE(reversed.from, (std::vector<qreal>{10, 20}));
    QCOMPARE(reversed.to, (std::vector<qreal>{100, 100}));
  }

  // Heights may be fewer than edges, and an edge beyond them counts as having none. With two
  // heights on one side and one on the other, only the first edge, page 2, can be paired.
  void alignedEdgesReadsOnlyWhereEdgesAndHeightsBothAre() {
    const std::vector<PageStart> edges{{10, 2}, {20, 3}, {30, 4}};
    const std::vector<qreal> shortHeights{100, 200};
    const PairedHeights paired = alignedEdges(edges, shortHeights, edges, std::vector<qreal>{7});
    QCOMPARE(paired.from, (std::vector<qreal>{100}));
    QCOMPARE(paired.to, (std::vector<qreal>{7}));
    QVERIFY(alignedEdges({}, {}, edges, shortHeights).from.empty());
  }

  void inStepOffset_data() {
    QTest::addColumn<std::vector<qreal>>("from");
    QTest::addColumn<std::vector<qreal>>("to");
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<qreal>("fromExtent");
    QTest::addColumn<qreal>("toExtent");
    QTest::addColumn<qreal>("expected");
    const std::vector<qreal> none;
    const std::vector<qreal> from{100, 300};
    const std::vector<qreal> to{200, 500};
    // Without usable pairs the offset keeps its share of the extent: 50 of 200 becomes 100 of 400.
    // A leading extent of 0 leaves nothing to divide by and gives 0.
    QTest::newRow("no pairs: proportional") << none << none << 50.0 << 200.0 << 400.0 << 100.0;
    QTest::newRow("no pairs, no leading extent") << none << none << 50.0 << 0.0 << 400.0 << 0.0;
    QTest::newRow("pairs of unequal length: proportional")
        << from << std::vector<qreal>{200} << 50.0 << 200.0 << 400.0 << 100.0;
    QTest::newRow("following extent 0") << from << to << 200.0 << 1000.0 << 0.0 << 0.0;
    QTest::newRow("following extent below 0") << from << to << 200.0 << 1000.0 << -5.0 << 0.0;
    // The stretch above the first edge is scaled by the two first edges: 50 of 100 becomes 100 of
    // 200.
    QTest::newRow("above the first edge") << from << to << 50.0 << 1000.0 << 800.0 << 100.0;
    QTest::newRow("above a first edge at 0")
        << std::vector<qreal>{0, 300} << to << -10.0 << 1000.0 << 800.0 << 0.0;
    QTest::newRow("on the first edge") << from << to << 100.0 << 1000.0 << 800.0 << 200.0;
    // Halfway from 100 to 300 lands halfway from 200 to 500, at 350.
    QTest::newRow("between two edges") << from << to << 200.0 << 1000.0 << 800.0 << 350.0;
    QTest::newRow("on the last edge") << from << to << 300.0 << 1000.0 << 800.0 << 500.0;
    // Past the last edge the rest of both extents is matched: 650 is halfway from 300 to 1000, so
    // the result is halfway from 500 to 800.
    QTest::newRow("beyond the last edge, towards the extents")
        << from << to << 650.0 << 1000.0 << 800.0 << 650.0;
    QTest::newRow("at the leading extent") << from << to << 1000.0 << 1000.0 << 800.0 << 800.0;
    QTest::newRow("clamped to the following extent") << from << to << 2000.0 << 1000.0 << 800.0 << 800.0;
    QTest::newRow("clamped to 0") << from << to << -50.0 << 1000.0 << 800.0 << 0.0;
    // Both following edges are at 300, so scaling would hold the column still; it moves by the
    // leader's own 50 instead, to 350.
    QTest::newRow("no rise: step for step")
        << std::vector<qreal>{100, 200} << std::vector<qreal>{300, 300} << 150.0 << 1000.0 << 800.0 << 350.0;
    // The last edge is also the leading extent, so there is no distance to divide by and the
    // result stays at that edge's partner, 500.
    QTest::newRow("no gap beyond the last edge") << from << to << 300.0 << 300.0 << 800.0 << 500.0;
    QTest::newRow("no scroll offset") << from << to << nan << 1000.0 << 800.0 << 0.0;
  }
  void inStepOffset() {
    QFETCH(std::vector<qreal>, from);
    QFETCH(std::vector<qreal>, to);
    QFETCH(qreal, offset);
    QFETCH(qreal, fromExtent);
    QFETCH(qreal, toExtent);
    QFETCH(qreal, expected);
    QCOMPARE(app::inStepOffset(from, to, offset, fromExtent, toExtent), expected);
  }

  void paintedOnce_data() {
    QTest::addColumn<std::vector<QRectF>>("boxes");
    QTest::addColumn<std::vector<QRectF>>("painted");
    QTest::newRow("nothing") << std::vector<QRectF>{} << std::vector<QRectF>{};
    QTest::newRow("touching") << std::vector<QRectF>{{0, 0, 10, 10}, {10, 0, 5, 10}}
                              << std::vector<QRectF>{{0, 0, 15, 10}};
    // Boxes of one row are joined across a gap of 0.01 but not of 0.02, and the joined box covers
    // the gap too: 10.01 + 5 = 15.01.
    QTest::newRow("0.01 apart") << std::vector<QRectF>{{0, 0, 10, 10}, {10.01, 0, 5, 10}}
                                << std::vector<QRectF>{{0, 0, 15.01, 10}};
    QTest::newRow("0.02 apart") << std::vector<QRectF>{{0, 0, 10, 10}, {10.02, 0, 5, 10}}
                                << std::vector<QRectF>{{0, 0, 10, 10}, {10.02, 0, 5, 10}};
    // The joined box spans the highest top and the lowest bottom: from -0.5 to 10.5, a height of
    // 11.
    QTest::newRow("overlapping, of other heights")
        << std::vector<QRectF>{{0, 0, 10, 10}, {5, -0.5, 10, 11}} << std::vector<QRectF>{{0, -0.5, 15, 11}};
    QTest::newRow("one inside another")
        << std::vector<QRectF>{{0, 0, 20, 10}, {5, 0, 5, 10}} << std::vector<QRectF>{{0, 0, 20, 10}};
    // Tops less than 1 apart make one row; at exactly 1.0 the second box begins a new one, even
    // though the two overlap in height.
    QTest::newRow("tops 0.99 apart, one row")
        << std::vector<QRectF>{{0, 0, 10, 10}, {10, 0.99, 5, 10}} << std::vector<QRectF>{{0, 0, 15, 10.99}};
    QTest::newRow("tops 1.0 apart, two rows") << std::vector<QRectF>{{0, 0, 10, 10}, {10, 1.0, 5, 10}}
                                              << std::vector<QRectF>{{0, 0, 10, 10}, {10, 1.0, 5, 10}};
    QTest::newRow("out of order in a row")
        << std::vector<QRectF>{{20, 0, 5, 10}, {0, 0, 10, 10}, {10, 0, 10, 10}}
        << std::vector<QRectF>{{0, 0, 25, 10}};
    // Rows are not sorted by height: the one at 20 began first and stays first. The third box
    // still joins it, though a box of another row came between.
    QTest::newRow("rows in the order they began")
        << std::vector<QRectF>{{0, 20, 5, 10}, {0, 0, 5, 10}, {5, 20, 5, 10}}
        << std::vector<QRectF>{{0, 20, 10, 10}, {0, 0, 5, 10}};
  }
  void paintedOnce() {
    QFETCH(std::vector<QRectF>, boxes);
    QFETCH(std::vector<QRectF>, painted);
    QCOMPARE(app::paintedOnce(boxes), painted);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::TextGeometryTest)
#include "text_geometry_test.moc"
