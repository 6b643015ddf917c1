// The program's window: titled "quillet", 1280 by 720 at (10, 10), hidden
// until the root is in it, which then fills it; and the window in which a
// bridge that did not start says why, as plain text, until put away.
#include "host_window.h"

#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::runner {

class HostWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theRootFillsTheWindowOnceItIsIn() {
    HostWindow window;
    QCOMPARE(window.windowTitle(), u"quillet"_s);
    QCOMPARE(window.geometry(), QRect(10, 10, 1280, 720));
    QVERIFY(!window.isVisible());

    auto* root = new QLabel(u"root"_s);
    window.embed(root);
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(root->parentWidget(), &window);
    QTRY_COMPARE(root->geometry(), window.rect());
  }

  void aStartFailureIsShownUntilPutAway() {
    HostWindow window;
    QSignalSpy seen(&window, &HostWindow::startFailureSeen);
    const QString sentence = u"the core library <b>/x/libq_bridge.so</b> was not found"_s;
    window.showStartFailure(sentence);
    auto* box = window.findChild<QMessageBox*>(u"start-failure"_s);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), u"quillet"_s);
    QCOMPARE(box->text(), sentence);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QVERIFY(!window.isVisible());
    QCOMPARE(seen.count(), 0);
    box->close();
    QCOMPARE(seen.count(), 1);
  }
};

}  // namespace quillet::app::runner

QTEST_MAIN(quillet::app::runner::HostWindowTest)
#include "host_window_test.moc"
