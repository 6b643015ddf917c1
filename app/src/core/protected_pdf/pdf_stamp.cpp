/*
 * Builds the footer text of a protected PDF: lineIn joins the core version, the counts and the
 * digest, with the total from values, the list from kindsIn and the wording from the
 * localizations.
 */
#include "core/protected_pdf/pdf_stamp.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace quillet::app::protected_pdf {

quint32 PdfStamp::values() const {
  quint64 sum = 0;
  // Added in 64 bits, so a total past the 32-bit limit gives the maximum and not a small wrapped
  // number.
  for (const KindCount& kind : kinds) sum += kind.count;
  return static_cast<quint32>(std::min<quint64>(sum, std::numeric_limits<quint32>::max()));
}

QString PdfStamp::kindsIn(const AppLocalizations& sentences) const {
  if (kinds.isEmpty()) return sentences.noKindsAtAll();
  QStringList written;
  for (const KindCount& kind : kinds)
    written.append(kind.name + QStringLiteral(" ×") + QString::number(kind.count));
  // QString's operator< compares code units, as the footer wants.
  std::sort(written.begin(), written.end());
  // Code unit order puts Zip ×1 before age ×2; only this list is sorted, and kinds keeps its
  // order.
  return written.join(QStringLiteral(", "));
}

QString PdfStamp::lineIn(const AppLocalizations& sentences) const {
  return coreVersion + QStringLiteral(" · ") + sentences.placesReplaced(placesReplaced) + QStringLiteral(", ") +
         sentences.valuesOfTheseKinds(values(), kindsIn(sentences)) + QStringLiteral(" · ") +
         sentences.sha256OfTheProtectedText(sha256);
}

QString sha256OfText(const QString& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace quillet::app::protected_pdf
