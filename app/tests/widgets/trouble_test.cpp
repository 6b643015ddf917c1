// The one message strip: a copy button only when there is a report, which
// says "Copied" from the first press on; plain text whatever the sentence
// holds; and a strip the user may put away, by pointer or by keyboard.
#include "widgets/bits/copy_report_button.h"
#include "widgets/bits/trouble.h"
#include "widgets/theme/q_theme.h"

#include "controls_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class TroubleTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutAReportThereIsNoCopyButton() {
    Trouble trouble(testing::catalogueOf(u"en"_s), u"The vault is locked."_s);
    QVERIFY(!trouble.reportButton());
    QVERIFY(trouble.findChildren<QAbstractButton*>().isEmpty());
    QCOMPARE(trouble.focusPolicy(), Qt::NoFocus);
  }

  void aReportIsCopiedByItsButton() {
    int copies = 0;
    Trouble trouble(testing::catalogueOf(u"en"_s), u"Import failed."_s);
    trouble.setReport([&] { ++copies; });
    CopyReportButton* button = trouble.reportButton();
    QVERIFY(button);
    QCOMPARE(button->label(), u"Copy report"_s);
    QCOMPARE(button->glyph(), std::optional<Glyph>(Glyph::copy));
    QCOMPARE(testing::controlsBreakingTheRule(trouble), QStringList());
    button->click();
    QCOMPARE(copies, 1);
    QVERIFY(button->isCopied());
    QCOMPARE(button->label(), u"Copied"_s);
    QCOMPARE(button->glyph(), std::optional<Glyph>(Glyph::check));
    button->click();
    QCOMPARE(copies, 2);
    QCOMPARE(button->label(), u"Copied"_s);

    trouble.setReport({});
    QVERIFY(!trouble.reportButton());
  }

  // Copying may clear the strip the button stands in.
  void aCopyThatTakesTheButtonAwayIsSafe() {
    Trouble trouble(testing::catalogueOf(u"en"_s), u"Import failed."_s);
    trouble.setReport([&] { trouble.setReport({}); });
    trouble.reportButton()->click();
    QVERIFY(!trouble.reportButton());
  }

  void aCompactButtonIsAnIconNamedByItsTooltip() {
    const AppLocalizations sentences = testing::catalogueOf(u"en"_s);
    CopyReportButton button(sentences, u"copy-import-report"_s, u"Copy report"_s, true, [] {});
    QVERIFY(button.label().isEmpty());
    QCOMPARE(button.toolTip(), u"Copy report"_s);
    QCOMPARE(testing::controlsBreakingTheRule(button), QStringList());
    button.click();
    QCOMPARE(button.toolTip(), u"Copied"_s);
    QCOMPARE(button.accessibleName(), u"Copied"_s);
  }

  void theSentenceIsPlainText() {
    Trouble trouble(testing::catalogueOf(u"en"_s), u"Could not read <b>Müller</b>.txt"_s);
    const QList<QLabel*> labels = trouble.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front()->textFormat(), Qt::PlainText);
    QCOMPARE(trouble.text(), u"Could not read <b>Müller</b>.txt"_s);
  }

  // The sentence starts beside the icon on the side the window is read
  // from, also when the sentence is English in a right-to-left window.
  void theSentenceStandsBesideTheIcon() {
    // Laid out by the app's style, as in the app.
    applyTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), qTheme());
    const auto plainStyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      QWidget window;
      window.setLayoutDirection(direction);
      auto* column = new QVBoxLayout(&window);
      auto* trouble = new Trouble(testing::catalogueOf(u"en"_s), u"The vault is locked."_s);
      column->addWidget(trouble);
      window.resize(800, 100);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      // Where the dark pixels of the text are.
      const QImage strip = trouble->grab().toImage();
      int first = strip.width();
      int last = -1;
      for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
          if (qGray(strip.pixel(x, y)) >= 96) continue;
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
      QVERIFY(last >= 0);
      const int middle = strip.width() / 2;
      if (direction == Qt::LeftToRight) {
        QVERIFY2(last < middle, qPrintable(u"the text ends at %1"_s.arg(last)));
      } else {
        QVERIFY2(first > middle, qPrintable(u"the text starts at %1"_s.arg(first)));
      }
    }
  }

  void aDismissibleStripGoesByClickOrKey() {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* trouble = new Trouble(testing::catalogueOf(u"en"_s), u"The data folder could not be set."_s);
    column->addWidget(trouble);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy dismissed(trouble, &Trouble::dismissed);
    QTest::mouseClick(trouble, Qt::LeftButton);
    QTest::keyClick(trouble, Qt::Key_Return);
    QCOMPARE(dismissed.count(), 0);

    trouble->setDismissible(true);
    QCOMPARE(testing::controlsBreakingTheRule(*trouble), QStringList());
    QTest::mouseClick(trouble, Qt::LeftButton);
    QCOMPARE(dismissed.count(), 1);
    trouble->setFocus(Qt::TabFocusReason);
    QVERIFY(trouble->hasFocus());
    QTest::keyClick(trouble, Qt::Key_Return);
    QTest::keyClick(trouble, Qt::Key_Space);
    QCOMPARE(dismissed.count(), 3);
    // Ctrl+Enter is left to whatever around the strip sends with it.
    QTest::keyClick(trouble, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(dismissed.count(), 3);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TroubleTest)
#include "trouble_test.moc"
