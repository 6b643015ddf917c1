// The selection painted under a column's text: once over each spot however
// many styled runs the selection crosses, nothing for a caret, and only the
// rows the damaged rectangle reaches.
#include "widgets/document_text/paint_selection_once.h"

#include "core/laid_out_text.h"
#include "core/text_geometry.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

const QRgb white = 0xFFFFFFFF;

QImage blank() {
  QImage image(400, 120, QImage::Format_ARGB32);
  image.fill(white);
  return image;
}

QRgb selectedOnWhite() {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.fill(white);
  QPainter(&image).fillRect(QRectF(0, 0, 1, 1), selectionColour());
  return image.pixel(0, 0);
}

// One line whose middle word is bold, so that a selection across it has
// boxes of three runs side by side, meeting at fractions of a pixel.
struct StyledLine {
  StyledLine() : layout(u"plain BOLD plain"_s, documentTextStyle().font) {
    QTextCharFormat loud;
    loud.setFontWeight(QFont::Bold);
    layout.setFormats({{6, 4, loud}});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(380);
    line.setPosition(QPointF(0, 4));
    layout.endLayout();
  }
  LaidOutText laidOut() const { return {{&paragraph, 1}, 40}; }

  QTextLayout layout;
  LaidParagraph paragraph{0, &layout};
};

}  // namespace

class PaintSelectionOnceTest : public QObject {
  Q_OBJECT

 private slots:
  void aCaretOrNoSelectionPaintsNothing_data() {
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("end");
    QTest::newRow("caret") << qsizetype(3) << qsizetype(3);
    QTest::newRow("no selection") << qsizetype(-1) << qsizetype(-1);
    QTest::newRow("one end below 0") << qsizetype(-1) << qsizetype(5);
  }
  void aCaretOrNoSelectionPaintsNothing() {
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, end);
    const StyledLine line;
    QImage image = blank();
    QPainter painter(&image);
    PaintSelectionOnce().paint(painter, line.laidOut(), start, end, {}, image.rect());
    painter.end();
    QCOMPARE(image, blank());
  }

  void eachSpotIsFilledOnce() {
    const StyledLine line;
    const std::vector<QRectF> boxes = line.laidOut().boxesOf(0, 16, 0, 40);
    QVERIFY2(boxes.size() >= 3, "the selection crosses three runs");
    QCOMPARE(paintedOnce(boxes).size(), 1u);
    QImage image = blank();
    QPainter painter(&image);
    // Smoothed, as text is drawn: boxes filled one by one would leave a seam
    // where two of them share a pixel.
    painter.setRenderHint(QPainter::Antialiasing);
    PaintSelectionOnce().paint(painter, line.laidOut(), 16, 0, {}, image.rect());
    painter.end();
    const QRectF row = paintedOnce(boxes).front();
    const int y = int(row.center().y());
    for (int x = int(row.left()) + 1; x < int(row.right()); ++x) {
      QVERIFY2(image.pixel(x, y) == selectedOnWhite(), qPrintable(u"x = %1"_s.arg(x)));
    }
    QCOMPARE(image.pixel(int(row.right()) + 2, y), white);
  }

  void shiftedIntoTheArea() {
    const StyledLine line;
    QImage image = blank();
    QPainter painter(&image);
    PaintSelectionOnce().paint(painter, line.laidOut(), 0, 5, QPointF(46, 60), image.rect());
    painter.end();
    const QRectF box = paintedOnce(line.laidOut().boxesOf(0, 5, 0, 40)).front();
    QCOMPARE(image.pixel(int(box.center().x()), int(box.center().y())), white);
    QCOMPARE(image.pixel(int(box.center().x()) + 46, int(box.center().y()) + 60), selectedOnWhite());
  }

  void onlyTheDamagedRows() {
    const ColumnTextLayout layout(u"first row\nsecond row\nthird row"_s, documentTextStyle(), 380);
    const qreal slot = documentTextStyle().lineHeight;
    QImage image = blank();
    QPainter painter(&image);
    const QRectF secondRow(0, slot + 2, 400, slot - 4);
    PaintSelectionOnce().paint(painter, layout.laidOut(), 0, 30, {}, secondRow);
    painter.end();
    const auto rowIsSelected = [&](int row) {
      return image.pixel(10, int((row + 0.5) * slot)) == selectedOnWhite();
    };
    QVERIFY(!rowIsSelected(0));
    QVERIFY(rowIsSelected(1));
    QVERIFY(!rowIsSelected(2));
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::PaintSelectionOnceTest)
#include "paint_selection_once_test.moc"
