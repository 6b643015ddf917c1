// A text laid out in the column style: where its carets and boxes stand, and
// the heights of its page edges, found on the view's layout or by laying the
// text out afresh, and kept until the text, edges, width or generation change.
#include "core/laid_out_text.h"
#include "core/page_edge_heights.h"
#include "core/text_geometry.h"

#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Every row is taken to be this tall, so the tests state heights as multiples of it and need no
// pixel numbers of their own. The style carries a font, so it is read inside the function, once
// the application object exists, and not in a static set up before main.
qreal slot() { return documentTextStyle().lineHeight; }

// The height of the middle of the n-th row of a column.
qreal middleOfRow(int n) { return (n + 0.5) * slot(); }

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data fills the table
// for the slot of the same name. Expected heights are either counted in rows or taken from a
// second layout of the same text, so both sides follow the same style.
class LaidOutTextTest : public QObject {
  Q_OBJECT

 private slots:
  // Offsets: "alpha" 0-4, line feed 5, form feed 6, "beta" 7-10, line feed 11, "gamma" 12-16, so
  // the length is 17.
  void eachParagraphOnItsOwnRowsAndFormFeedsEndALine() {
    // Rows: "alpha" · the form feed · "beta" · "gamma".
    const QString text = u"alpha\n\fbeta\ngamma"_s;
    const ColumnTextLayout layout(text, documentTextStyle(), 400);
    const LaidOutText laidOut = layout.laidOut();
    // Paragraphs end at line feeds only. The form feed belongs to the second one and breaks a line
    // inside it, which is how three paragraphs fill four rows.
    QCOMPARE(laidOut.paragraphs().size(), 3u);
    QCOMPARE(laidOut.length(), text.size());
    QCOMPARE(laidOut.height(), 4 * slot());

    QCOMPARE(laidOut.caretTop(7) - laidOut.caretTop(0), 2 * slot());
    QCOMPARE(laidOut.caretTop(12) - laidOut.caretTop(0), 3 * slot());
    // A caret offset outside the text is clamped to the nearer end. boxOf does not clamp: at the
    // length or below zero it gives nothing, since no character stands there.
    QCOMPARE(laidOut.caretTop(-5), laidOut.caretTop(0));
    QCOMPARE(laidOut.caretTop(1000), laidOut.caretTop(text.size()));

    QCOMPARE(laidOut.boxOf(6)->center().y(), middleOfRow(1));  // the form feed
    QCOMPARE(laidOut.boxOf(6)->width(), 0.0);
    QCOMPARE(laidOut.boxOf(5)->center().y(), middleOfRow(0));  // the line feed ends row 0
    QCOMPARE(laidOut.boxOf(13)->center().y(), middleOfRow(3));
    QVERIFY(laidOut.boxOf(1)->width() > 0);
    QVERIFY(!laidOut.boxOf(text.size()));
    QVERIFY(!laidOut.boxOf(-1));
  }

  // With no paragraphs there is no row to clamp to, so the caret's top is NaN. Callers have to
  // test it with isnan, because NaN compares unequal even to itself.
  void nothingLaidOutHasNoCaret() {
    const LaidOutText none;
    QVERIFY(std::isnan(none.caretTop(0)));
    QVERIFY(!none.boxOf(0));
    QVERIFY(none.boxesOf(0, 10, 0, 1000).empty());
  }

  // The line sits at 0 inside its layout and the layout sits at 100, so everything read from the
  // text must come out at 100. The band test counts it too: 0 to 200 finds the line, 0 to 50 ends
  // above it.
  void aLayoutsOwnPositionCounts() {
    QTextLayout layout(u"hello world"_s, documentTextStyle().font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    layout.setPosition(QPointF(0, 100));
    const LaidParagraph paragraph{0, &layout};
    const LaidOutText laidOut({&paragraph, 1}, 130);
    QCOMPARE(laidOut.caretTop(3), 100.0);
    QCOMPARE(laidOut.boxOf(3)->top(), 100.0);
    const std::vector<QRectF> boxes = laidOut.boxesOf(0, 5, 0, 200);
    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes.front().top(), 100.0);
    QVERIFY(laidOut.boxesOf(0, 5, 0, 50).empty());
  }

  void boxesOnlyOfTheRowsAskedFor() {
    const ColumnTextLayout layout(u"one\ntwo\nthree\nfour"_s, documentTextStyle(), 400);
    const LaidOutText laidOut = layout.laidOut();
    // The text is 18 characters long, so 0 to 18 covers all four lines.
    const std::vector<QRectF> all = laidOut.boxesOf(0, 18, 0, laidOut.height());
    QCOMPARE(paintedOnce(all).size(), 4u);
    // The band starts one unit inside the second row and ends one unit inside the third, so rows
    // that only touch its edges stay out.
    const std::vector<QRectF> rowsTwoAndThree = laidOut.boxesOf(0, 18, slot() + 1, 3 * slot() - 1);
    QVERIFY(!rowsTwoAndThree.empty());
    for (const QRectF& box : rowsTwoAndThree) {
      QVERIFY(box.top() > slot() && box.bottom() < 3 * slot());
    }
    // The two ends of a range may come in either order, and a range with equal ends has no boxes.
    QCOMPARE(laidOut.boxesOf(18, 0, 0, laidOut.height()), all);
    QVERIFY(laidOut.boxesOf(5, 5, 0, laidOut.height()).empty());
  }

  void pageEdgeHeights_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<PageStart>>("edges");
    QTest::addColumn<std::vector<qreal>>("heights");
    const qreal none = std::numeric_limits<qreal>::quiet_NaN();
    // Form feeds stand at 4 and 9. The rows are "one", form feed, "two", form feed, "three", so
    // the edges fall on rows 1 and 3, counted from 0.
    QTest::newRow("two form feeds, each on a row of its own")
        << u"one\n\ftwo\n\fthree"_s << std::vector<PageStart>{{4, 2}, {9, 3}}
        << std::vector<qreal>{middleOfRow(1), middleOfRow(3)};
    QTest::newRow("a form feed inside a line ends it")
        << u"one\ftwo"_s << std::vector<PageStart>{{3, 2}} << std::vector<qreal>{middleOfRow(0)};
    QTest::newRow("at the line feed that stands for a form feed")
        << u"one\n\ntwo"_s << std::vector<PageStart>{{4, 2}} << std::vector<qreal>{middleOfRow(1)};
    // The text is 3 long, so the edge at 3 is already past its last character. Such edges keep
    // their place in the result as NaN, so heights still match edges by index.
    QTest::newRow("at or past the end: no height")
        << u"a\fb"_s << std::vector<PageStart>{{1, 2}, {3, 3}, {9, 4}}
        << std::vector<qreal>{middleOfRow(0), none, none};
    QTest::newRow("no edges") << u"a\fb"_s << std::vector<PageStart>{} << std::vector<qreal>{};
  }
  void pageEdgeHeights() {
    QFETCH(QString, text);
    QFETCH(std::vector<PageStart>, edges);
    QFETCH(std::vector<qreal>, heights);
    // Plain vector equality would fail on the NaN entries, so two NaNs are taken as equal here.
    // Lists of different lengths still differ.
    const auto same = [](const std::vector<qreal>& a, const std::vector<qreal>& b) {
      return std::ranges::equal(a, b,
                                [](qreal x, qreal y) { return std::isnan(x) ? std::isnan(y) : x == y; });
    };
    QVERIFY(same(pageEdgeYs(edges, text, 400), heights));
    // The same edges are read off a finished layout, which must agree with laying the text out
    // afresh above.
    const ColumnTextLayout layout(text, documentTextStyle(), 400);
    QVERIFY(same(pageEdgeYs(edges, layout.laidOut()), heights));
  }

  // Without a positive width the result is an empty list, not one NaN for each edge.
  void noWidthNoHeights() {
    const std::vector<PageStart> edges{{1, 2}};
    QVERIFY(pageEdgeYs(edges, u"a\fb"_s, 0).empty());
    QVERIFY(pageEdgeYs(edges, u"a\fb"_s, -10).empty());
  }

  void wrappedLinesMoveTheEdgesDown() {
    QString text;
    for (int page = 0; page < 4; ++page) {
      text += u"A line long enough to wrap at a narrow width, and then some more words.\n"_s.repeated(3);
      text += u'\f';
    }
    // Each page is three lines and then a form feed, so there are four edges. At width 2000 the
    // lines do not wrap and fill rows 0 to 2, which puts the first form feed on row 3.
    const std::vector<PageStart> edges = edgesOfDocument(text);
    const std::vector<qreal> wide = pageEdgeYs(edges, text, 2000);
    const std::vector<qreal> narrow = pageEdgeYs(edges, text, 120);
    QCOMPARE(wide.size(), 4u);
    QCOMPARE(wide[0], middleOfRow(3));
    QVERIFY(narrow[0] > wide[0]);
    QVERIFY(std::ranges::is_sorted(narrow));
    const ColumnTextLayout layout(text, documentTextStyle(), 120);
    QCOMPARE(pageEdgeYs(edges, layout.laidOut()), narrow);
  }

  void aLazyLayoutLaysOutOnlyWhatIsAskedForAndLearnsTheRest() {
    QString text;
    for (int i = 0; i < 300; ++i) {
      text += i % 7 == 0 ? u"A line long enough to wrap at a narrow width, with more words after it.\n"_s
                         : u"Line %1.\n"_s.arg(i);
    }
    const ColumnTextLayout eager(text, documentTextStyle(), 180);
    ColumnTextLayout lazy(ColumnTextLayout::Lazily{}, text, documentTextStyle(), 180);
    QCOMPARE(lazy.blockCount(), eager.blockCount());
    QVERIFY(!lazy.measured());

    // Ten rows are asked for. Blocks are laid out whole, so the count is given a little room above
    // ten, still far below the 300 lines.
    const LaidOutText window = lazy.laidOutBetween(0, 10 * slot());
    QVERIFY(window.paragraphs().size() < 12);
    for (const LaidParagraph& paragraph : window.paragraphs()) {
      QCOMPARE(window.caretTop(paragraph.start), eager.laidOut().caretTop(paragraph.start));
    }

    // refine works until its deadline and returns true while there is more to do, so it has to be
    // called again until it returns false.
    while (lazy.refine(QDeadlineTimer(1000))) {
    }
    QVERIFY(lazy.measured());
    QCOMPARE(lazy.height(), eager.height());
    // lineTops has one entry for each line start, in the same order, so the two lists are compared
    // index by index.
    const std::vector<qsizetype> starts = lineStarts(text);
    const std::vector<qreal> tops = lazy.lineTops();
    QCOMPARE(tops.size(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) QCOMPARE(tops[i], eager.laidOut().caretTop(starts[i]));

    // A block far down, laid out now, stands where the eager layout put it.
    const std::size_t far = lazy.blockOf(text.size() - 20);
    const LaidOutText end = lazy.laidOutBetween(lazy.topOf(far), lazy.topOf(far) + 1);
    QCOMPARE(end.caretTop(text.size() - 20), eager.laidOut().caretTop(text.size() - 20));

    // Colours alone keep every height; the block is laid out again to be drawn.
    const qreal height = lazy.height();
    const quint64 coloured = lazy.generation();
    lazy.restyle(text.size() - 20, text.size() - 19, ColumnTextLayout::Widths::stay);
    QVERIFY(lazy.measured());
    QCOMPARE(lazy.height(), height);
    // The generation changes even though no height did, so whoever keeps something drawn from the
    // old layout can tell that it is stale.
    QVERIFY(lazy.generation() != coloured);

    const quint64 before = lazy.generation();
    // Without Widths::stay the restyled characters may wrap differently, so the block's height has
    // to be learnt again and the layout no longer counts as measured.
    lazy.restyle(10, 11);
    QVERIFY(!lazy.measured());
    QVERIFY(lazy.generation() != before);
    // A new width can change the wrapping of every block. Once refined again, the height must
    // equal that of a layout made at 400 from the start.
    lazy.setWidth(400);
    while (lazy.refine(QDeadlineTimer(1000))) {
    }
    const ColumnTextLayout wide(text, documentTextStyle(), 400);
    QCOMPARE(lazy.height(), wide.height());
  }

  // A text much longer than the reach: heights are learnt around where the
  // view is, and the far ones stay estimates until a view goes there.
  void aLongTextIsMeasuredNearTheViewOnly() {
    const QString line = u"A line long enough to wrap at a narrow width, with more words after it.\n"_s;
    const QString text = line.repeated(3 * ColumnTextLayout::refineReach / line.size());
    ColumnTextLayout lazy(ColumnTextLayout::Lazily{}, text, documentTextStyle(), 180);
    QVERIFY(!lazy.measuredNear(0));
    // A deadline of 0 has already expired, and the answer is still true because heights near the
    // start are missing.
    QVERIFY(lazy.refine(QDeadlineTimer(0)));

    // Here the loop ends with most of the text unmeasured: false means that nothing is left within
    // reach of the view, not that the whole text is measured.
    while (lazy.refine(QDeadlineTimer(1000))) {
    }
    QVERIFY(lazy.measuredNear(0));
    QVERIFY(!lazy.measuredNear(lazy.height()));
    // What was learnt is what a full layout of the start finds.
    const QString start = line.repeated(100);
    const ColumnTextLayout eager(start, documentTextStyle(), 180);
    const std::vector<qsizetype> starts = lineStarts(start);
    const std::vector<qreal> nearTops = lazy.lineTops();
    // Lines are identical, so the first hundred of the long text must stand exactly where a text
    // of only those hundred puts them.
    for (std::size_t i = 0; i < starts.size(); ++i) QCOMPARE(nearTops[i], eager.laidOut().caretTop(starts[i]));

    // The end, once looked at, is learnt in its turn; the middle, out of
    // reach of both, stays an estimate, and the start keeps its heights.
    while (lazy.refine(QDeadlineTimer(1000), lazy.height())) {
    }
    // The height is read anew on each pass above, because the total can shift as estimates give
    // way to learnt heights.
    QVERIFY(lazy.measuredNear(lazy.height()));
    QVERIFY(lazy.measuredNear(0));
    QVERIFY(!lazy.measured());
    const std::vector<qreal> tops = lazy.lineTops();
    QCOMPARE(tops.size(), lineStarts(text).size());
    QVERIFY(std::equal(nearTops.begin(), nearTops.begin() + 100, tops.begin()));
  }

  void aVeryLongParagraphIsCutIntoBlocks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("afterASpace");
    QTest::newRow("words") << u"word "_s.repeated(10'000) << true;
    QTest::newRow("one long run") << u"x"_s.repeated(40'000) << false;
    // The emoji is two UTF-16 units, at longestBlock - 1 and longestBlock. A cut at the limit
    // would part them, so the block has to end one unit earlier.
    QTest::newRow("an emoji across the limit")
        << u"a"_s.repeated(ColumnTextLayout::longestBlock - 1) + u"😀"_s + u"b"_s.repeated(100) << false;
    // The accent stands exactly at the limit and belongs to the letter before it. As a block may
    // not grow past the limit, the cut has to come before that letter.
    QTest::newRow("an accent across the limit")
        << u"a"_s.repeated(ColumnTextLayout::longestBlock) + u"\u0301"_s + u"b"_s.repeated(100) << false;
  }
  void aVeryLongParagraphIsCutIntoBlocks() {
    QFETCH(QString, text);
    QFETCH(bool, afterASpace);
    ColumnTextLayout lazy(ColumnTextLayout::Lazily{}, text, documentTextStyle(), 300);
    QVERIFY(lazy.blockCount() > 1);
    qsizetype next = 0;
    for (std::size_t i = 0; i < lazy.blockCount(); ++i) {
      const TextRange block = lazy.blockRange(i);
      // Blocks must join without gap or overlap: each starts where the last one ended, and the
      // final one ends at the text's length.
      QCOMPARE(block.start, next);
      QVERIFY(block.end - block.start <= ColumnTextLayout::longestBlock);
      if (block.end < text.size()) {
        QVERIFY(!text[block.end].isLowSurrogate() && !text[block.end].isMark());
        if (afterASpace) QCOMPARE(text[block.end - 1], u' ');
      }
      next = block.end;
    }
    QCOMPARE(next, text.size());
    // Cutting makes blocks, not lines: with no line feed in the text, there is still a single line
    // top.
    QCOMPARE(lazy.lineTops().size(), 1u);
  }

  void whereAPointFallsAndWhereTheCaretStands() {
    // "hello world" wraps after the space: "hello " on row 0, "world" on row 1.
    const ColumnTextLayout layout(u"hello world"_s, documentTextStyle(), 60);
    const LaidOutText laidOut = layout.laidOut();
    // Offset 6 is both the end of row 0 and the start of row 1. The caret is put on row 1.
    QCOMPARE(laidOut.caretAt(6)->top(), laidOut.caretTop(6));
    QVERIFY(laidOut.caretAt(6)->top() > laidOut.caretAt(0)->top());
    QCOMPARE(laidOut.caretAt(0)->width(), 0.0);

    // The point is three quarters across the "h". Asked for the character under it, the answer is
    // 0; asked for the nearest caret place, it is 1, as the letter's right edge is closer.
    const QRectF h = *laidOut.boxOf(0);
    QCOMPARE(laidOut.offsetAt(h.center() + QPointF(h.width() / 4, 0), QTextLine::CursorOnCharacter), 0);
    QCOMPARE(laidOut.offsetAt(h.center() + QPointF(h.width() / 4, 0)), 1);
    // Past the end of row 0 the pointer is on the space it wrapped after.
    QCOMPARE(laidOut.offsetAt(QPointF(59, middleOfRow(0)), QTextLine::CursorOnCharacter), 5);
    // Past the end of the text: its end.
    QCOMPARE(laidOut.offsetAt(QPointF(59, middleOfRow(1)), QTextLine::CursorOnCharacter), 11);
    // Points below or above the text are taken to the last or first row, and x then picks the
    // place in it: near the left edge that is 6 or 0.
    QCOMPARE(laidOut.offsetAt(QPointF(2, 500)), 6);
    QCOMPARE(laidOut.offsetAt(QPointF(2, -50)), 0);
    QVERIFY(!LaidOutText().offsetAt(QPointF()));

    // One baseline comes back for each wrapped row, though the range is a single paragraph.
    const std::vector<QLineF> baselines = laidOut.baselinesOf(0, 11, 0, laidOut.height());
    QCOMPARE(baselines.size(), 2u);
    QVERIFY(baselines[0].y1() > 0 && baselines[0].y1() < slot());
    QVERIFY(baselines[1].y1() > slot());
  }

  void heightsAreKeptUntilSomethingChanges() {
    const QString text = u"one\n\ftwo\n\fthree"_s;
    const std::vector<PageStart> edges = edgesOfDocument(text);
    PageEdgeHeights cache;
    const auto first = cache.heights(edges, text, 400, 1);
    QCOMPARE(first->size(), 2u);
    // This compares shared pointers, so it holds only if the very same list is handed back.
    // Holding on to first also keeps its address from being reused by a later list.
    QCOMPARE(cache.heights(edges, text, 400, 1), first);
    // Built in two steps, this string has a buffer of its own. The kept heights must be found by
    // the text's content, not by where it is stored.
    QString sameWords = u"one\n\ftwo\n\f"_s;
    sameWords += u"three"_s;
    QCOMPARE(cache.heights(edges, sameWords, 400, 1), first);

    const auto otherGeneration = cache.heights(edges, text, 400, 2);
    QVERIFY(otherGeneration != first);
    // A new generation forces new work even when nothing else differs, so the object is new while
    // its values are equal.
    QCOMPARE(*otherGeneration, *first);
    const auto otherEdges = cache.heights(std::vector<PageStart>{{4, 2}}, text, 400, 2);
    QCOMPARE(otherEdges->size(), 1u);
    // The values are copied out, to be compared after the calls below have asked for another width
    // and another text.
    const std::vector<qreal> wide = *cache.heights(edges, text, 400, 2);
    QCOMPARE(*cache.heights(edges, text, 20, 2), pageEdgeYs(edges, text, 20));
    const QString otherText = u"one\n\f\ntwo\n\fthree"_s;
    QCOMPARE(cache.heights(edges, otherText, 400, 2)->at(0), pageEdgeYs(edges, otherText, 400)[0]);
    QCOMPARE(*cache.heights(edges, text, 400, 2), wide);
  }
};

}  // namespace quillet::app

// Laying out text needs fonts, and those need a QGuiApplication. The guiless main would create
// only a QCoreApplication.
QTEST_MAIN(quillet::app::LaidOutTextTest)
#include "laid_out_text_test.moc"
