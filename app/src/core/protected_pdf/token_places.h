// Where the tokens stand in a text the app writes out. Both the writing
// direction (a token's letters never decide it) and the line breaking of a
// PDF (a token is never cut) need the same places.
#pragma once

#include <QList>
#include <QString>

namespace quillet::app::protected_pdf {

// A token's place, in UTF-16 units: [start, end).
struct TokenPlace {
  qsizetype start = 0;
  qsizetype end = 0;
  bool operator==(const TokenPlace&) const = default;
};

// Every match of "__Q_[A-Z0-9_]+__", in text order.
QList<TokenPlace> tokenPlaces(const QString& text);

}  // namespace quillet::app::protected_pdf
