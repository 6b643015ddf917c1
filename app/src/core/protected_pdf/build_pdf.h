// The bytes of the two PDFs the app writes. The protected PDF carries the
// protected text of a request out by hand: a footer on every page says what
// was replaced, and its last page holds the answer line the core reads back.
// The plain PDF holds a restored text without any line of the app's own.
#pragma once

#include "core/protected_pdf/pdf_stamp.h"

#include "app_localizations.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace quillet::app::protected_pdf {

// What a protected PDF is made of.
struct ProtectedPdfContent {
  QString text;                        // the protected text as it would leave
  std::optional<QString> answerToken;  // the token of the answer page
  std::optional<QString> language;     // the document's language: the file's own lines are in it
  PdfStamp stamp;
};

struct BuildFailure {
  bool noAnswerToken = false;  // nothing to write on the answer page
  QString what;                // otherwise, what went wrong
};

// The footer's text as laid out: everything up to the digest, then the
// digest alone, so that a reader finds where a wrapped footer ends.
QStringList footerParagraphs(const AppLocalizations& sentences, const PdfStamp& stamp);

std::expected<QByteArray, BuildFailure> buildProtectedPdf(const ProtectedPdfContent& content);

// The text's lines as the pages of either PDF hold them, each as written.
std::expected<QStringList, BuildFailure> linesOfTheText(const QString& text);

// The plain PDF of a restored text given as the texts of its pieces.
std::expected<QByteArray, BuildFailure> buildPlainPdf(const QStringList& pieces);

}  // namespace quillet::app::protected_pdf
