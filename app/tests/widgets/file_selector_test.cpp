// The system's file dialog as the app opens it: Qt's own, over the window
// and in its direction, without a nested event loop; what the user picks
// comes back as the path, a cancelled dialog as no path.
#include "widgets/file_selector/file_selector.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// A dialog with a parent is still a window of its own, so it is found among the top-level widgets.
// Only a visible one counts: null means that none is open, even if a closed one still waits to be
// deleted.
QFileDialog* theDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

}  // namespace

class FileSelectorTest : public QObject {
  Q_OBJECT

 private slots:
  void theSystemAsks() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString existing = folder.filePath(u"letter.pdf"_s);
    // Opening for writing creates the empty file, and the temporary closes it at the end of the
    // statement. The row that opens a file needs it on disk to pick it.
    QFile(existing).open(QIODevice::WriteOnly);
    struct Case {
      const char* name;
      Qt::LayoutDirection direction;
      bool save;
      bool accept;
      std::optional<QString> chosen;
    };
    // Nothing creates letter-restored.pdf in the folder, so accepting a save never meets Qt's
    // question about overwriting, which would block the test.
    const Case cases[] = {
        {"a place to save", Qt::LeftToRight, true, true, folder.filePath(u"letter-restored.pdf"_s)},
        {"a place to save, in Arabic", Qt::RightToLeft, true, true, folder.filePath(u"letter-restored.pdf"_s)},
        {"saving cancelled", Qt::LeftToRight, true, false, std::nullopt},
        {"a file to open", Qt::LeftToRight, false, true, existing},
        {"opening cancelled", Qt::RightToLeft, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      QWidget window;
      window.setLayoutDirection(c.direction);
      window.resize(800, 600);
      window.show();
      QVERIFY2(QTest::qWaitForWindowActive(&window), context);
      const FileSelector system;
      const Pending<FileChoice> choice = c.save ? system.saveAs(&window, u"letter-restored.pdf"_s)
                                                : system.openOne(&window, u"Documents"_s, {u"pdf"_s, u"txt"_s});
      // The call returned with the dialog open: nothing waited for it.
      QVERIFY2(!choice.isDone(), context);
      QFileDialog* dialog = theDialog();
      QVERIFY2(dialog, context);
      QVERIFY2(dialog->testOption(QFileDialog::DontUseNativeDialog), context);
      QVERIFY2(dialog->parentWidget() == &window && dialog->windowModality() == Qt::WindowModal, context);
      QVERIFY2(dialog->layoutDirection() == c.direction, context);
      QVERIFY2(dialog->acceptMode() == (c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen), context);
      if (c.save) {
        // The name belongs to a widget inside Qt's own dialog; a native dialog would have no such
        // child.
        const auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        QVERIFY2(name && name->text() == u"letter-restored.pdf"_s, context);
      } else {
        QVERIFY2(dialog->nameFilters() == QStringList{u"Documents (*.pdf *.txt)"_s}, context);
      }
      if (c.accept) {
        // The folder comes first, because only the bare file name is selected: for the opening row
        // "letter.pdf" then resolves to the path in `existing`.
        dialog->setDirectory(folder.path());
        dialog->selectFile(QFileInfo(*c.chosen).fileName());
        // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the file dialog's own checks.
        static_cast<QDialog*>(dialog)->accept();
      } else {
        dialog->reject();
      }
      QTRY_VERIFY2(choice.isDone(), context);
      // Two layers: the outer value says the question could be asked, the inner one holds the
      // path. A cancelled row has the outer without the inner, which equals its `chosen` of
      // nullopt.
      QVERIFY2(choice.value().has_value(), context);
      QVERIFY2(*choice.value() == c.chosen, qPrintable(choice.value()->value_or(u"none"_s)));
      // The next row looks for its dialog the same way and must not find this one.
      QTRY_VERIFY2(!theDialog(), context);
    }
  }

  // A window closed under the dialog takes it along, which is no answer.
  void theWindowGoesFirst() {
    // Held by pointer so that the test can destroy it while its child dialog is open.
    auto window = std::make_unique<QWidget>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const Pending<FileChoice> choice = FileSelector().saveAs(window.get(), u"x.pdf"_s);
    QVERIFY(theDialog());
    window.reset();
    QTRY_VERIFY(choice.isDone());
    QVERIFY(choice.value().has_value() && !choice.value()->has_value());
  }

  void withoutAWindowItCannotAsk() {
    // Without a window the result is done at once and even the outer value is missing, which sets
    // it apart from a cancelled dialog.
    const Pending<FileChoice> choice = askTheSystem(nullptr, FileQuestion{});
    QVERIFY(choice.isDone());
    QVERIFY(!choice.value().has_value());
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::FileSelectorTest)
#include "file_selector_test.moc"
