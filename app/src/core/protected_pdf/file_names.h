// The names of the files the app writes. A protected PDF is named after what
// the user called the document, the conversation and the day; the name
// leaves the device with the file, so it keeps only letters, digits and a
// few marks, and never runs long.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillet::app::protected_pdf {

// The name without its extension, every character but letters, digits,
// ".", "_", blanks and "-" as "-", no leading dots or hyphens, no trailing
// hyphens, at most 40 UTF-16 units; empty when nothing is left.
QString cleanName(const QString& name);

// The cleaned conversation name, or "text".
QString fileStem(const QString& sessionName);

// "2025-03-07".
QString dayOf(const QDate& date);

// The day a protected PDF is named after: today, or the day fixed by a
// NamingDayFixed that lives.
QDate namingDay();

// Fixes the naming day while it lives, so that a name read before midnight
// and a file written after it still agree in a test.
class NamingDayFixed {
 public:
  explicit NamingDayFixed(const QDate& day);
  ~NamingDayFixed();
  NamingDayFixed(const NamingDayFixed&) = delete;
  NamingDayFixed& operator=(const NamingDayFixed&) = delete;

 private:
  qint64 before_;
};

// document-stem-protected-day; empty when the document name cleans to nothing.
QString protectedBaseName(const QString& documentName, const QString& sessionName, const QDate& day);

// The file name inside the folder, with one separator between them.
QString inside(const QString& folder, const QString& fileName);

// base.pdf, then base-2.pdf up to base-200.pdf.
QStringList candidateFileNames(const QString& baseName);

// The name offered for a restored copy of a file: "letter-restored.pdf",
// or "restored.pdf" when the name cleans to nothing.
QString theNameForARestoredPdf(const std::optional<QString>& name);

}  // namespace quillet::app::protected_pdf
