/*
 * Asks the core for the documents folder, turning its own error into a successful empty result
 * callers must test for.
 */
#include "core/protected_pdf/protected_pdf_folder.h"

#include "bridge/api.h"

namespace quillet::app::protected_pdf {

Task<CallResult<QString>> protectedPdfFolder() {
  CallResult<QString> folder = co_await api::defaultDocumentsDir();
  if (!folder && folder.error().apiError() != nullptr) co_return QString();
  co_return folder;
}

}  // namespace quillet::app::protected_pdf
