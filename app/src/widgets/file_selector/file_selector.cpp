#include "widgets/file_selector/file_selector.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>


namespace quillet::app {

FileSelector::FileSelector() : asker_(askTheSystem) {}

FileSelector::FileSelector(Asker asker) : asker_(std::move(asker)) {}

Pending<FileChoice> FileSelector::openOne(QWidget* over, const QString& kindsLabel,
                                          const QStringList& extensions) const {
  return asker_(over, FileQuestion{.mode = FileQuestion::Mode::open, .kindsLabel = kindsLabel, .extensions = extensions});
}

Pending<FileChoice> FileSelector::saveAs(QWidget* over, const QString& suggestedName) const {
  return asker_(over, FileQuestion{.mode = FileQuestion::Mode::save, .suggestedName = suggestedName});
}

namespace {

QString nameFilter(const FileQuestion& question) {
  QStringList patterns;
  for (const QString& extension : question.extensions) patterns << QStringLiteral("*.") + extension;
  return question.kindsLabel + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void shape(QFileDialog& dialog, const FileQuestion& question) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty()) dialog.setDirectory(documents);
  if (question.mode == FileQuestion::Mode::open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(question));
    return;
  }
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without its ending gets the one proposed.
  dialog.setDefaultSuffix(QFileInfo(question.suggestedName).suffix());
  dialog.selectFile(question.suggestedName);
}

}  // namespace

Pending<FileChoice> askTheSystem(QWidget* over, const FileQuestion& question) {
  QWidget* window = over ? over->window() : nullptr;
  if (window == nullptr) return Pending<FileChoice>::done(std::unexpected(QStringLiteral("no window to ask over")));
  Pending<FileChoice> chosen;
  // Qt's own dialog rather than the desktop's: its texts are Qt's, which
  // speak the interface's language, and it reads in the interface's
  // direction. open() returns at once, so nothing waits in a nested loop.
  auto* dialog = new QFileDialog(window);
  dialog->setObjectName(QStringLiteral("file-dialog"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setLayoutDirection(window->layoutDirection());
  shape(*dialog, question);
  // Handed over from the event loop, never from inside the dialog's own
  // signals or its destruction.
  const auto answer = [chosen](FileChoice choice) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [chosen, choice = std::move(choice)] {
          if (!chosen.isDone()) chosen.complete(choice);
        },
        Qt::QueuedConnection);
  };
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString& path) { answer(path); });
  QObject::connect(dialog, &QDialog::rejected, dialog, [answer] { answer(std::nullopt); });
  // A window closed under the dialog takes it along: that is no answer.
  QObject::connect(dialog, &QObject::destroyed, [answer] { answer(std::nullopt); });
  dialog->open();
  return chosen;
}

}  // namespace quillet::app
