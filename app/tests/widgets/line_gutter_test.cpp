// The line gutter under the pointer: which lines a press and a drag ask to
// hold, how held lines are drawn, that only the numbers in view are painted;
// and the all-lines band, a button the keyboard reaches.
#include "widgets/line_gutter/all_lines_band.h"
#include "widgets/line_gutter/gutter_layout.h"
#include "widgets/line_gutter/line_gutter.h"

#include "core/laid_out_text.h"
#include "core/palette.h"
#include "lookup_app_localizations.h"
#include "recorded_painting.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Ten lines, 20 high, the first at 10.
std::shared_ptr<const GutterLayout> tenLines() {
  // The tops run 10, 30, 50 and so on to 190. The height of 210 is the bottom of the last line and
  // so includes the 10 above the first.
  auto lines = std::make_shared<GutterLayout>();
  for (int i = 0; i < 10; ++i) lines->tops.push_back(10 + 20 * i);
  lines->height = 210;
  return lines;
}

qreal middleOfLine(int line) { return 10 + 20 * line + 10; }

// The lookup's result is used unchecked, so name only a language that has a catalogue.
AppLocalizations catalogue(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

using Asked = QList<std::pair<int, int>>;

// Gives each signal as a pair, first the line where the press began and then the line under the
// pointer, in the order they were sent.
Asked askedOf(const QSignalSpy& spy) {
  Asked asked;
  for (const QList<QVariant>& call : spy) asked.append({call.at(0).toInt(), call.at(1).toInt()});
  return asked;
}

}  // namespace

class LineGutterTest : public QObject {
  Q_OBJECT

 private slots:
  void linesOfALaidOutText() {
    const QString text = u"one\nA line long enough to wrap in a narrow column of text.\nthree\n"_s;
    const ColumnTextLayout layout(text, documentTextStyle(), 120);
    const LaidOutText laidOut = layout.laidOut();
    const GutterLayout lines = linesOf(laidOut, text);
    // Three line breaks make four lines: the last one is empty and begins at the end of the text,
    // which is why its top is compared with the caret at text.size().
    QCOMPARE(lines.tops.size(), 4u);
    QCOMPARE(lines.height, laidOut.height());
    QCOMPARE(lines.tops[0], laidOut.caretTop(0));
    // The second line starts at offset 4, after "one" and its line break.
    QCOMPARE(lines.tops[1], laidOut.caretTop(4));
    QVERIFY(lines.tops[2] - lines.tops[1] > documentTextStyle().lineHeight);  // the second line wraps
    QCOMPARE(lines.tops[3], laidOut.caretTop(text.size()));
  }

  void lineAtAHeight_data() {
    QTest::addColumn<qreal>("y");
    QTest::addColumn<int>("line");
    QTest::newRow("above the first line") << -40.0 << 0;
    QTest::newRow("on the first top") << 10.0 << 0;
    QTest::newRow("just above the second") << 29.9 << 0;
    QTest::newRow("on the second top") << 30.0 << 1;
    QTest::newRow("below the last line") << 900.0 << 9;
  }
  void lineAtAHeight() {
    QFETCH(qreal, y);
    QFETCH(int, line);
    QCOMPARE(lineAtHeight(*tenLines(), y), std::optional<int>(line));
    // With no lines there is no nearest one either, so the answer is empty for each of these
    // heights.
    QVERIFY(!lineAtHeight(GutterLayout{}, y));
  }

  void aPressHoldsTheLineUnderIt_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("line");
    QTest::newRow("above the first line") << 3 << 0;
    QTest::newRow("on line 4") << int(middleOfLine(4)) << 4;
    // The last line runs from 190 to 210, so 208 lies just inside its lower edge.
    QTest::newRow("below the last line") << 208 << 9;
  }
  void aPressHoldsTheLineUnderIt() {
    QFETCH(int, y);
    QFETCH(int, line);
    LineGutter gutter;
    // The gutter is given a function that returns the lines, not the lines themselves. It may
    // return null, as nothingIsAskedWithoutLines() shows.
    gutter.setLines(tenLines);
    gutter.resize(gutter.sizeHint());
    QSignalSpy asked(&gutter, &LineGutter::holdLinesAsked);
    QTest::mousePress(&gutter, Qt::LeftButton, {}, QPoint(20, y));
    QTest::mouseRelease(&gutter, Qt::LeftButton, {}, QPoint(20, y));
    // A press alone asks for one line, as a range that starts and ends there; the release must add
    // no second request.
    QCOMPARE(askedOf(asked), (Asked{{line, line}}));
  }

  void aDragUpHoldsFromWhereItBegan() {
    LineGutter gutter;
    gutter.setLines(tenLines);
    gutter.resize(gutter.sizeHint());
    QSignalSpy asked(&gutter, &LineGutter::holdLinesAsked);
    QTest::mousePress(&gutter, Qt::LeftButton, {}, QPoint(20, int(middleOfLine(5))));
    QTest::mouseMove(&gutter, QPoint(20, int(middleOfLine(5)) + 3));
    QTest::mouseMove(&gutter, QPoint(20, int(middleOfLine(3))));
    QTest::mouseMove(&gutter, QPoint(25, int(middleOfLine(2))));
    QTest::mouseRelease(&gutter, Qt::LeftButton, {}, QPoint(25, int(middleOfLine(2))));
    // The first number stays at 5, where the press was, and the second follows the pointer. An
    // upward drag is therefore reported as {5, 2} and not put in ascending order.
    QCOMPARE(askedOf(asked), (Asked{{5, 5}, {5, 3}, {5, 2}}));
  }

  void nothingIsAskedWithoutLines() {
    LineGutter gutter;
    gutter.resize(46, 200);
    QSignalSpy asked(&gutter, &LineGutter::holdLinesAsked);
    QTest::mousePress(&gutter, Qt::LeftButton, {}, QPoint(20, 50));
    QTest::mouseRelease(&gutter, Qt::LeftButton, {}, QPoint(20, 50));
    // Two ways of having no lines are covered: no function set at all, as above, and a function
    // that returns null.
    gutter.setLines([] { return std::shared_ptr<const GutterLayout>(); });
    QTest::mousePress(&gutter, Qt::LeftButton, {}, QPoint(20, 50));
    QCOMPARE(asked.count(), 0);
  }

  // The fill reaches one side of the gutter and stops short of the other. Left to right it covers
  // x 2 but not x 44; right to left it is mirrored.
  void heldLinesAreFilled_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("insideFill");
    QTest::addColumn<int>("outsideFill");
    QTest::newRow("left to right") << Qt::LeftToRight << 2 << 44;
    QTest::newRow("right to left") << Qt::RightToLeft << 44 << 2;
  }
  void heldLinesAreFilled() {
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, insideFill);
    QFETCH(int, outsideFill);
    LineGutter gutter;
    gutter.setLayoutDirection(direction);
    gutter.setLines(tenLines);
    gutter.setHeldLines(HeldLines{5, 2});
    gutter.resize(gutter.sizeHint());
    const QImage image = gutter.grab().toImage();
    const QRgb fill = Qc::restoredFill;
    for (int line = 0; line < 10; ++line) {
      const int y = int(middleOfLine(line)) + 7;  // below the number
      const bool held = line >= 2 && line <= 5;
      QVERIFY2((image.pixel(insideFill, y) == fill) == held, qPrintable(u"line %1"_s.arg(line)));
      QVERIFY(image.pixel(outsideFill, y) != fill);
    }
  }

  void onlyTheNumbersInViewArePainted() {
    auto lines = std::make_shared<GutterLayout>();
    for (int i = 0; i < 100'000; ++i) lines->tops.push_back(25.0 * i);
    lines->height = 25.0 * 100'000;
    testing::RecordedPainting device(QSize(46, 720));
    QPainter painter(&device);
    GutterPainter{lines.get(), HeldLines{510, 505}, Qt::LeftToRight}.paint(painter, 46,
                                                                           QRectF(0, 12'510, 46, 90));
    painter.end();
    // Lines 500 to 504 reach into the clip: line 500 runs from 12,500 to
    // 12,525, line 504 begins at its bottom, 12,600.
    QCOMPARE(device.texts(), (QStringList{u"501"_s, u"502"_s, u"503"_s, u"504"_s, u"505"_s}));
  }

  // The gutter keeps its least width until the widest number of the text
  // needs more, as the numbers of a text of more than 99,999 lines do; then
  // each number stands whole inside it, held (bold) or not, either way round.
  void aNumberOfSixDigitsStandsWhole_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("ten lines") << 10 << Qt::LeftToRight;
    // The widest number of five digits. For this row the test asks only that the numbers fit; the
    // exact least width is required below 10,000 lines.
    QTest::newRow("99,999 lines") << 99'999 << Qt::LeftToRight;
    QTest::newRow("125,902 lines") << 125'902 << Qt::LeftToRight;
    QTest::newRow("125,902 lines, right to left") << 125'902 << Qt::RightToLeft;
    QTest::newRow("1,000,000 lines") << 1'000'000 << Qt::LeftToRight;
  }
  void aNumberOfSixDigitsStandsWhole() {
    QFETCH(int, lineCount);
    QFETCH(Qt::LayoutDirection, direction);
    auto lines = std::make_shared<GutterLayout>();
    for (int i = 0; i < lineCount; ++i) lines->tops.push_back(20.0 * i);
    lines->height = 20.0 * lineCount;
    LineGutter gutter;
    gutter.setLayoutDirection(direction);
    gutter.setLines([lines] { return lines; });
    // The width is read straight after this call, with no layout around the gutter, so setting the
    // count has to resize it at once.
    gutter.setLineCount(lineCount);
    QVERIFY(gutter.width() >= leastGutterWidth);
    if (lineCount < 10'000) QCOMPARE(gutter.width(), leastGutterWidth);

    // The last two lines, the very last one held.
    const int last = lineCount - 1;
    gutter.setHeldLines(HeldLines{last, last});
    // With 125,902 lines this is the top of index 125,900, which is 2,518,000. Moving the painter
    // up by that much puts the last two lines at the start of a device 40 high.
    const qreal top = lines->tops[std::size_t(last - 1)];
    testing::RecordedPainting device(QSize(gutter.width(), 40));
    QPainter painter(&device);
    painter.translate(0, -top);
    // The clip is in the text's coordinates, since the painter is already moved. The line before
    // ends exactly at the clip's top and must not be painted, so two numbers are expected.
    GutterPainter{lines.get(), gutter.heldLines(), direction}.paint(painter, gutter.width(), QRectF(0, top, gutter.width(), 40));
    painter.end();
    QCOMPARE(device.texts(), (QStringList{QString::number(lineCount - 1), QString::number(lineCount)}));
    // Checks the drawn box of each number against both edges. The last one is held and therefore
    // bold, the wider of the two styles.
    for (const auto& drawn : device.drawn()) {
      QVERIFY2(drawn.box.left() >= 0 && drawn.box.right() <= gutter.width(),
               qPrintable(u"%1 from %2 to %3 in %4"_s.arg(drawn.text).arg(drawn.box.left()).arg(drawn.box.right()).arg(gutter.width())));
    }
  }

  void theBandNamesTheLines_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << u"en"_s << 1u << u"All 1 line"_s;
    QTest::newRow("three lines") << u"en"_s << 3u << u"All 3 lines"_s;
    // The German text is taken from the catalogue itself, so this row checks that the band uses
    // the catalogue it was given; the English rows check the wording and the plural.
    QTest::newRow("German") << u"de"_s << 4u << catalogue(u"de"_s).allLinesHeld(4);
  }
  void theBandNamesTheLines() {
    QFETCH(QString, language);
    QFETCH(quint32, count);
    QFETCH(QString, text);
    AllLinesBand band(catalogue(language));
    band.setLineCount(count);
    QCOMPARE(band.objectName(), u"document-all-lines"_s);
    QCOMPARE(band.text(), text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&band);
    QVERIFY(accessible);
    // A screen reader must hear the same words that the band shows, and hear that it is a button.
    QCOMPARE(accessible->text(QAccessible::Name), text);
    QCOMPARE(accessible->role(), QAccessible::Button);
  }

  void theBandAnswersTheKeyboard() {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* band = new AllLinesBand(catalogue(u"en"_s), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(band);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    // Tab starts from a neighbouring field, so the band has to be in the window's tab order and
    // not just accept a focus set by code.
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(band->hasFocus());

    QSignalSpy pressed(band, &QAbstractButton::clicked);
    QTest::keyClick(band, Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
    QTest::keyClick(band, Qt::Key_Return);
    // Polled, unlike the count after Space, so the click from Return may come a moment after the
    // key.
    QTRY_COMPARE(pressed.count(), 2);
  }

  void theBandIsPressedOnItsBandOnly() {
    AllLinesBand band(catalogue(u"en"_s));
    // The size hint includes the space under the drawn band, so the widget is taller than the part
    // that can be pressed. The second click lands 2 above the widget's bottom, inside the widget
    // but off the band, and the count stays at 1.
    band.resize(band.sizeHint());
    QSignalSpy pressed(&band, &QAbstractButton::clicked);
    QTest::mouseClick(&band, Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(pressed.count(), 1);
    QTest::mouseClick(&band, Qt::LeftButton, {}, QPoint(10, band.height() - 2));  // the space below it
    QCOMPARE(pressed.count(), 1);
  }
};

}  // namespace quillet::app

// Runs each private slot of the class as a test, once for each row where a slot of the same name
// ending in _data supplies rows.
QTEST_MAIN(quillet::app::LineGutterTest)
#include "line_gutter_test.moc"
