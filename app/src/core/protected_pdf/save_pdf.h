// Writing the two PDFs to disk, each whole before it takes its name, so that
// a crash never leaves a cut file that looks saved. A protected PDF is
// written under a hidden name of its own and then takes the first free name
// of its 200, never replacing a file. A plain PDF replaces the file the user
// chose. A failure leaves no file behind and becomes the sentence the user
// reads.
#pragma once

#include "core/protected_pdf/build_pdf.h"

#include "app_localizations.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillet::app::protected_pdf {

// The result of a save: exactly one of the two is set.
struct PdfSaved {
  std::optional<QString> trouble;  // the sentence shown when nothing was written
  std::optional<QString> path;     // the full path written
};

// Where a protected PDF goes and what it is called.
struct ProtectedPdfPlace {
  QString folder;        // the documents folder; empty when it could not be told
  QString documentName;  // as the user typed it
  QString sessionName;   // the conversation's name, empty without one
};

// Ways for tests into a save: the day of the name, a file made just before
// the PDF takes a candidate name, a write that fails after so many bytes, and
// a look at the folder where the write is cut, before anything is tidied:
// what stands then is what a crash there would leave.
struct SaveSeams {
  std::optional<QDate> today;
  std::function<void(const QString& path)> beforePlacing;
  std::optional<qint64> failAfterBytes;
  std::function<void()> whenCut;
};

// Troubles are read from `sentences`, the catalogue of the interface.
PdfSaved saveProtectedPdf(const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                          const ProtectedPdfContent& content, const SaveSeams& seams = {});

// The same with the file's bytes already built: a protected PDF written once
// can be saved again under the next free name.
PdfSaved writeProtectedPdf(const AppLocalizations& sentences, const ProtectedPdfPlace& place,
                           const QByteArray& bytes, const SaveSeams& seams = {});
PdfSaved savePlainPdf(const AppLocalizations& sentences, const QString& path, const QStringList& pieces,
                      const SaveSeams& seams = {});

}  // namespace quillet::app::protected_pdf
