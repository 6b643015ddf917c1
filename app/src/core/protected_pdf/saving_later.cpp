#include "core/protected_pdf/saving_later.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace quillet::app::protected_pdf {

namespace {

// The watcher lives on the context's thread as its child: deleting the
// context deletes the watcher, and with it the call of `done`.
template <typename Work>
void runThenReport(QObject* context, Work work, std::function<void(const PdfSaved&)> done) {
  auto* watcher = new QFutureWatcher<PdfSaved>(context);
  QObject::connect(watcher, &QFutureWatcher<PdfSaved>::finished, watcher, [watcher, done = std::move(done)] {
    const PdfSaved saved = watcher->result();
    watcher->deleteLater();
    done(saved);
  });
  watcher->setFuture(QtConcurrent::run(std::move(work)));
}

}  // namespace

void saveProtectedPdfLater(QObject* context, const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                           const ProtectedPdfContent& content, std::function<void(const PdfSaved&)> done) {
  runThenReport(
      context, [sentences, place, content] { return saveProtectedPdf(sentences, place, content); }, std::move(done));
}

void savePlainPdfLater(QObject* context, const AppLocalizations& sentences, const QString& path,
                       const QStringList& pieces, std::function<void(const PdfSaved&)> done) {
  runThenReport(
      context, [sentences, path, pieces] { return savePlainPdf(sentences, path, pieces); }, std::move(done));
}

}  // namespace quillet::app::protected_pdf
