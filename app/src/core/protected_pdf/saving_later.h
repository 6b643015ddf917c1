// Saving a PDF without freezing the window: the file is built and written on
// a worker thread while the caller shows "Saving…", and the result comes
// back on the UI thread, to a context object that may be gone by then.
#pragma once

#include "core/protected_pdf/save_pdf.h"

#include "app_localizations.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace quillet::app::protected_pdf {

// `done` runs on the UI thread once the file is written or refused,
// unless `context` was destroyed first; the save itself goes on either way.
void saveProtectedPdfLater(QObject* context, const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                           const ProtectedPdfContent& content, std::function<void(const PdfSaved&)> done);

void savePlainPdfLater(QObject* context, const AppLocalizations& sentences, const QString& path,
                       const QStringList& pieces, std::function<void(const PdfSaved&)> done);

}  // namespace quillet::app::protected_pdf
