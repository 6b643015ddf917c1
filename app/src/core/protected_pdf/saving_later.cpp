/*
 * Runs the two blocking saves through doneOffTheUiThread and passes each result to `done` in a
 * continuation tied to `context`. The lambdas copy their arguments because the caller's references
 * may be gone when the work starts. The saves run with their default, empty seams.
 */
#include "core/protected_pdf/saving_later.h"

#include "core/off_the_ui_thread.h"

namespace quillet::app::protected_pdf {

void saveProtectedPdfLater(QObject* context, const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                           const ProtectedPdfContent& content, std::function<void(const PdfSaved&)> done) {
  doneOffTheUiThread([sentences, place, content] { return saveProtectedPdf(sentences, place, content); })
      .then(context, std::move(done));
}

void savePlainPdfLater(QObject* context, const AppLocalizations& sentences, const QString& path,
                       const QStringList& pieces, std::function<void(const PdfSaved&)> done) {
  doneOffTheUiThread([sentences, path, pieces] { return savePlainPdf(sentences, path, pieces); })
      .then(context, std::move(done));
}

}  // namespace quillet::app::protected_pdf
