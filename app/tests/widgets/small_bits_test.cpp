// The small shared pieces: the caption, the brand mark, the label that cuts
// what does not fit, the row that wraps, and the small buttons' keys.
#include "widgets/bits/brand_mark.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/head_chip.h"
#include "widgets/bits/settings_door.h"

#include "core/palette.h"
#include "core/sentences.h"
#include "recorded_painting.h"

#include <QAccessible>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

const QString longText = u"The value stays in your privacy rules and may be protected again later. "_s.repeated(3);

// Paints the label into a device that records each text drawn, so tests can read what reached the
// screen, ellipsis included. The device takes the label's current size, so resize the label first.
QStringList linesPainted(ElidingLabel& label) {
  testing::RecordedPainting device(label.size());
  label.render(&device);
  return device.texts();
}

// Three fixed boxes in a flow row `width` wide.
struct Row {
  // Must stay declared before `flow`, whose initializer takes its address. The holder becomes
  // parent to the layout and the boxes, so nothing here is deleted by hand.
  QWidget holder;
  FlowLayout* flow = new FlowLayout(&holder, 10, 6);
  QList<QWidget*> boxes;

  explicit Row(int width, Qt::LayoutDirection direction = Qt::LeftToRight) {
    holder.setLayoutDirection(direction);
    for (int i = 0; i < 3; ++i) {
      auto* box = new QWidget();
      box->setFixedSize(100, 30);
      flow->addWidget(box);
      boxes << box;
    }
    // The holder is never shown, so no layout pass runs by itself. Tests that change the row
    // afterwards must call setGeometry again.
    flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
  }
};

}  // namespace

class SmallBitsTest : public QObject {
  Q_OBJECT

 private slots:
  void theEyebrowIsACaptionInCapitals() {
    Eyebrow grey(u"This will remove"_s);
    QCOMPARE(grey.text(), u"THIS WILL REMOVE"_s);
    QCOMPARE(grey.textFormat(), Qt::PlainText);
    QCOMPARE(grey.palette().color(QPalette::WindowText), QColor::fromRgba(Qc::caption));
    // QFont keeps spacing in 64ths of a pixel, so 1.1 reads back as about 1.094 and needs a
    // tolerance. Zero is stored exactly and can be compared directly.
    QVERIFY(qAbs(grey.font().letterSpacing() - 1.1) < 0.01);
    Eyebrow blue(u"Model"_s, QColor::fromRgba(Qc::link));
    QCOMPARE(blue.palette().color(QPalette::WindowText), QColor::fromRgba(Qc::link));
    blue.setCaption(u"It will NOT change"_s);
    QCOMPARE(blue.text(), u"IT WILL NOT CHANGE"_s);
  }

  // Spacing letters out would break Arabic's joined letters apart.
  void anArabicCaptionKeepsItsLettersJoined() {
    Eyebrow caption(u"عبارة المرور"_s);
    QCOMPARE(caption.font().letterSpacing(), 0.0);
    // The spacing is chosen again with each caption, so one label must be able to gain it and lose
    // it.
    caption.setCaption(u"Passphrase"_s);
    QVERIFY(qAbs(caption.font().letterSpacing() - 1.1) < 0.01);
    caption.setCaption(u"ما بقي رمزاً"_s);
    QCOMPARE(caption.font().letterSpacing(), 0.0);
  }

  void theBrandMarkIsTheImageInARoundedSquare() {
    const QImage image(QString::fromLatin1(BrandMark::imagePath));
    QCOMPARE(image.size(), QSize(128, 128));
    BrandMark mark(64);
    QCOMPARE(mark.size(), QSize(64, 64));
    QImage drawn(mark.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the corners
    // and hide their transparency.
    mark.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);      // a corner cut away
    QCOMPARE(qAlpha(drawn.pixel(63, 63)), 0);
    QCOMPARE(qAlpha(drawn.pixel(32, 2)), 255);   // the edge between corners kept
    // The 128-pixel image is drawn at half size, so point (4, 32) of the mark comes from (8, 64)
    // in the image.
    QCOMPARE(QColor(drawn.pixel(4, 32)), QColor(image.pixel(8, 64)));
  }

  void aTextThatFitsIsNotCut() {
    ElidingLabel label(u"Müller GmbH"_s);
    label.resize(label.sizeHint());
    QVERIFY(!label.isElided());
    QVERIFY(label.toolTip().isEmpty());
    QCOMPARE(linesPainted(label), QStringList{u"Müller GmbH"_s});
  }

  void aLongTextIsCutAtItsEnd() {
    ElidingLabel label(longText);
    label.resize(200, label.sizeHint().height());
    // Qt holds back a hidden widget's resize event, so the label is shown before its tooltip is
    // read. The later resize to 4000 then arrives at once and clears the tooltip.
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QVERIFY(label.isElided());
    const QStringList lines = linesPainted(label);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.front().startsWith(u"The value"_s));
    QVERIFY(lines.front().endsWith(u"…"_s));
    QCOMPARE(label.toolTip(), longText);
    // Screen readers must get the whole text, not the cut one.
    QCOMPARE(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Name), longText);
    label.resize(4000, label.height());
    QVERIFY(label.toolTip().isEmpty());
  }

  void atMostItsLinesAndTheLastCut() {
    ElidingLabel label(longText);
    label.setMaxLines(3);
    QVERIFY(label.hasHeightForWidth());
    const int spacing = QFontMetrics(label.font()).lineSpacing();
    QCOMPARE(label.heightForWidth(200), 3 * spacing);
    label.resize(200, label.heightForWidth(200));
    const QStringList lines = linesPainted(label);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.back().endsWith(u"…"_s));
    QVERIFY(!lines.front().endsWith(u"…"_s));
    // The three lines are a limit, not a fixed height: text that fits on one line asks for one.
    QCOMPARE(label.heightForWidth(4000), spacing);
  }

  void aLineBreakInTheTextStaysABreak() {
    ElidingLabel label(u"First line\nSecond line"_s);
    label.setMaxLines(2);
    label.resize(400, label.heightForWidth(400));
    QCOMPARE(linesPainted(label), (QStringList{u"First line"_s, u"Second line"_s}));
  }

  void aRowWrapsWhenItRunsOutOfWidth() {
    Row wide(400);
    // Each box takes 100 plus a gap of 10, so the third starts at 220 and ends at 320, inside 400.
    QCOMPARE(wide.boxes[2]->geometry(), QRect(220, 0, 100, 30));
    QCOMPARE(wide.flow->heightForWidth(400), 30);
    Row narrow(250);
    QCOMPARE(narrow.boxes[1]->geometry(), QRect(110, 0, 100, 30));
    // At 250 wide the third box would end at 320, so it drops below the first row: 30 high plus a
    // gap of 6 gives y 36, and a total height of 66.
    QCOMPARE(narrow.boxes[2]->geometry(), QRect(0, 36, 100, 30));
    QCOMPARE(narrow.flow->heightForWidth(250), 66);
    // The size hint describes the unwrapped row, 3 × 100 + 2 × 10, even while the row is wrapped.
    QCOMPARE(narrow.flow->sizeHint(), QSize(320, 30));
  }

  void aRowGathersAtTheEnd() {
    Row row(400);
    row.flow->setGather(FlowLayout::Gather::end);
    row.flow->setGeometry(QRect(0, 0, 400, 30));
    // The 80 pixels left over from 400 go before the first box, which moves the third from 220 to
    // 300.
    QCOMPARE(row.boxes[0]->x(), 80);
    QCOMPARE(row.boxes[2]->x(), 300);
  }

  void aRightToLeftRowStartsAtTheRight() {
    Row row(250, Qt::RightToLeft);
    // Positions count back from the right edge: 250 - 100 = 150, then 150 - 10 - 100 = 40. The
    // third box wraps and starts at the right again.
    QCOMPARE(row.boxes[0]->geometry(), QRect(150, 0, 100, 30));
    QCOMPARE(row.boxes[1]->geometry(), QRect(40, 0, 100, 30));
    QCOMPARE(row.boxes[2]->geometry(), QRect(150, 36, 100, 30));
    row.flow->setGather(FlowLayout::Gather::end);
    row.flow->setGeometry(QRect(0, 0, 250, 66));
    // The end of a right-to-left row is its left side, so the box alone on the second row moves to
    // x 0.
    QCOMPARE(row.boxes[2]->geometry(), QRect(0, 36, 100, 30));
  }

  // A row laid out in a column takes the height of a control added to it
  // at once, and gives it back when the control is taken out, as the
  // screens rebuild their rows.
  void aRowGrowsAndShrinksWithItsControls() {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* box = new QWidget();
    auto* flow = new FlowLayout(box, 10, 6);
    column->addWidget(box);
    column->addStretch(1);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(box->height(), 0);
    auto* control = new QWidget(box);
    control->setFixedSize(100, 30);
    flow->addWidget(control);
    // Layout changes are applied through posted events, so the height is polled instead of read
    // straight away.
    QTRY_COMPARE(box->height(), 30);
    QVERIFY(box->rect().contains(control->geometry()));
    // takeAt hands over only the layout item, which the caller must delete. The control is still a
    // child of the box and has to be deleted separately.
    delete flow->takeAt(0);
    control->deleteLater();
    QTRY_COMPARE(box->height(), 0);
  }

  void aHiddenWidgetTakesNoPlace() {
    Row row(400);
    row.boxes[0]->hide();
    row.flow->setGeometry(QRect(0, 0, 400, 30));
    // The hidden box gives up its gap as well as its width; otherwise the second would start at 10
    // or 110.
    QCOMPARE(row.boxes[1]->x(), 0);
  }

  // The settings door and a head chip are pressed by Enter as by Space, with
  // either Enter key; Enter with a modifier is left to what holds them.
  void theSmallButtonsArePressedByEnter() {
    struct Button {
      const char* name;
      std::function<QAbstractButton*()> make;
    };
    const std::vector<Button> buttons{
        {"the settings door", [] { return new SettingsDoor(sentences::current(), false, {}); }},
        {"a head chip", [] { return new HeadChip(u"a-chip"_s); }},
    };
    struct Press {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int clicks;
    };
    // The keypad's Enter arrives with KeypadModifier set, which must not count as a held modifier
    // the way Shift and Control do.
    const std::vector<Press> presses{
        {Qt::Key_Return, Qt::NoModifier, 1},     {Qt::Key_Enter, Qt::KeypadModifier, 1},
        {Qt::Key_Space, Qt::NoModifier, 1},      {Qt::Key_Return, Qt::ShiftModifier, 0},
        {Qt::Key_Return, Qt::ControlModifier, 0},
    };
    for (const Button& button : buttons) {
      for (const Press& press : presses) {
        // A new button for each press keeps focus or pressed state from carrying over. The spy is
        // declared after it and so is destroyed first.
        const std::unique_ptr<QAbstractButton> pressed(button.make());
        QSignalSpy clicked(pressed.get(), &QAbstractButton::clicked);
        QTest::keyClick(pressed.get(), press.key, press.modifiers);
        QVERIFY2(clicked.size() == press.clicks,
                 qPrintable(QString::fromLatin1(button.name) + u" key "_s + QString::number(press.key, 16)));
      }
    }
  }
};

}  // namespace quillet::app

// The test class is declared in a .cpp file, so its generated moc code has to be included after
// it.
QTEST_MAIN(quillet::app::SmallBitsTest)
#include "small_bits_test.moc"
