// A protected PDF that came back carries lines the app wrote, not the user:
// the footer of every page and the answer line. A plain PDF of the restored
// text leaves them out, so it claims no protection it no longer has.
#pragma once

#include <QString>
#include <QStringList>

namespace quillet::app::protected_pdf {

// The pieces' texts joined, without footer lines (a "q-pdf ·" line with the
// lines down to its digest alone on a line, within the next three), digest
// lines after a footer, and answer lines ("q-pdf :"); white space at the end
// removed. Lines are compared trimmed and lower-cased and kept as they were.
QString theDocumentWithoutOurOwnLines(const QStringList& pieces);

// A digest standing alone on a line: 32 or more lower-case hexadecimal digits.
bool isDigestLine(const QString& trimmedLine);

}  // namespace quillet::app::protected_pdf
