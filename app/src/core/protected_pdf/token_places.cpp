#include "core/protected_pdf/token_places.h"

#include <QRegularExpression>

namespace quillet::app::protected_pdf {

QList<TokenPlace> tokenPlaces(const QString& text) {
  // One pattern per thread: PDFs are built on worker threads.
  thread_local const QRegularExpression token(QStringLiteral("__Q_[A-Z0-9_]+__"));
  QList<TokenPlace> places;
  if (!text.contains(QStringLiteral("__Q_"))) return places;
  for (auto it = token.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    places.append(TokenPlace{match.capturedStart(), match.capturedEnd()});
  }
  return places;
}

}  // namespace quillet::app::protected_pdf
