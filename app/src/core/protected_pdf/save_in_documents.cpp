#include "core/protected_pdf/save_in_documents.h"

#include "core/messages.h"
#include "core/protected_pdf/protected_pdf_folder.h"
#include "core/protected_pdf/saving_later.h"

#include <QCoreApplication>

namespace quillet::app::protected_pdf {

Task<PdfSaved> saveProtectedPdfInDocuments([[maybe_unused]] QObject* owner, AppLocalizations sentences,
                                           QString documentName, QString sessionName, ProtectedPdfContent content) {
  const CallResult<QString> folder = co_await protectedPdfFolder();
  if (!folder) co_return PdfSaved{messages::humanMessage(sentences, folder.error()), std::nullopt};

  // The result is handed over on the application object, which outlives every
  // owner, so that what waits for it is always resumed, or given up when its
  // owner is gone.
  Pending<PdfSaved> saved;
  const ProtectedPdfPlace place{*folder, documentName, sessionName};
  saveProtectedPdfLater(QCoreApplication::instance(), sentences, place, content,
                        [saved](const PdfSaved& result) { saved.complete(result); });
  const PdfSaved result = co_await saved;
  co_return result;
}

}  // namespace quillet::app::protected_pdf
