// The page edges drawn under a column's text: a line and "Page n" at each
// edge with a height, at the end edge in either direction, and only where the
// damaged rectangle reaches.
#include "widgets/document_text/page_edge_painter.h"

#include "core/page_edge_heights.h"
#include "core/palette.h"
#include "recorded_painting.h"
#include "support/sentences.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Marks an edge that has no height and so must get neither line nor label.
constexpr qreal none = std::numeric_limits<qreal>::quiet_NaN();

using testing::english;

// Each pair is a place in the text and the number of the page that starts there.
const std::vector<PageStart> edges{{10, 2}, {20, 3}, {30, 4}};
// Matched to `edges` by index: page 2 at 50, page 3 without a height, page 4 at 300.
const std::vector<qreal> heights{50, none, 300};

QStringList labelsPainted(const std::vector<PageStart>& pageEdges, const std::vector<qreal>& at,
                          const QRectF& damaged) {
  quillet::testing::RecordedPainting device(QSize(400, 400));
  QPainter painter(&device);
  PageEdgePainter(english()).paint(painter, pageEdges, at, 400, damaged);
  // Painting has to be finished before the recorded texts are read.
  painter.end();
  return device.texts();
}

}  // namespace

class PageEdgePainterTest : public QObject {
  Q_OBJECT

 private slots:
  void aLabelForEachEdgeWithAHeight() {
    QCOMPARE(labelsPainted(edges, heights, QRectF(0, 0, 400, 400)), (QStringList{u"Page 2"_s, u"Page 4"_s}));
  }

  void onlyWhereTheDamageReaches() {
    QCOMPARE(labelsPainted(edges, heights, QRectF(0, 0, 400, 100)), QStringList{u"Page 2"_s});
    // The damage covers 295 to 297 and misses the line at 300, but it touches the label, which
    // reaches above the line. That is enough to paint it.
    QCOMPARE(labelsPainted(edges, heights, QRectF(0, 295, 400, 2)), QStringList{u"Page 4"_s});
    QCOMPARE(labelsPainted(edges, heights, QRectF(0, 100, 400, 150)), QStringList{});
  }

  void anEdgePastTheEndGetsNoLine() {
    // Three characters, so the edge at 3 lies past the last one, and pageEdgeYs() must give it no
    // usable height.
    const QString text = u"a\fb"_s;
    const std::vector<PageStart> pastTheEnd{{1, 2}, {3, 3}};
    QCOMPARE(labelsPainted(pastTheEnd, pageEdgeYs(pastTheEnd, text, 400), QRectF(0, 0, 400, 400)),
             QStringList{u"Page 2"_s});
  }

  void theLineRunsToTheLabelAtTheEndEdge_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
  }
  void theLineRunsToTheLabelAtTheEndEdge() {
    QFETCH(Qt::LayoutDirection, direction);
    QImage image(400, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // 50.5 is the middle of pixel row 50, so a line one pixel thick fills that row alone and
    // leaves rows 49 and 51 white.
    PageEdgePainter(english()).paint(painter, edges, std::vector<qreal>{50.5, none, none}, 400,
                                     QRectF(0, 0, 400, 100), direction);
    painter.end();
    // Flipping the picture lets one left-to-right scan serve both directions. The label comes out
    // mirrored, but only its ink is looked for.
    if (direction == Qt::RightToLeft) image.mirror(true, false);

    // Read left to right: the line from the start edge, 20 clear, the label.
    const QRgb white = QColor(Qt::white).rgba();
    int lineEnd = 0;
    while (lineEnd < 400 && image.pixel(lineEnd, 50) == Qc::hairline) ++lineEnd;
    // The line must be long, yet leave room for the gap and the label before the edge at 400.
    QVERIFY2(lineEnd > 300 && lineEnd < 370, qPrintable(QString::number(lineEnd)));
    QCOMPARE(image.pixel(lineEnd / 2, 49), white);
    QCOMPARE(image.pixel(lineEnd / 2, 51), white);
    // Looks at columns `from` up to but not including `to`, in the rows 40 to 60 around the line.
    const auto inkIn = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        for (int y = 40; y < 61; ++y) {
          if (image.pixel(x, y) != white) return true;
        }
      }
      return false;
    };
    // If the line ends at 340, columns 340 to 358 must be clear and ink must appear somewhere from
    // 360 on. Column 359 is left unchecked, which allows for a pixel of rounding.
    QVERIFY(!inkIn(lineEnd, lineEnd + 19));
    QVERIFY(inkIn(lineEnd + 20, 400));
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::PageEdgePainterTest)
#include "page_edge_painter_test.moc"
