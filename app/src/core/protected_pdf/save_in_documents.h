// Saving a protected PDF where the user keeps documents: the folder is asked
// of the core, then the file is built and written off the UI thread under
// the first free name there. Whatever goes wrong ends as the sentence the
// user reads; nothing is written then.
#pragma once

#include "core/protected_pdf/save_pdf.h"

#include "app_localizations.h"
#include "bridge/task.h"

#include <QObject>
#include <QString>

namespace quillet::app::protected_pdf {

// Belongs to `owner`: once it is gone nothing more is done for it (a file
// already being written is finished, and its result dropped). `documentName` is what the user typed, `sessionName` that of the
// payload's conversation or empty; troubles are read from `sentences`.
Task<PdfSaved> saveProtectedPdfInDocuments(QObject* owner, AppLocalizations sentences, QString documentName,
                                           QString sessionName, ProtectedPdfContent content);

}  // namespace quillet::app::protected_pdf
