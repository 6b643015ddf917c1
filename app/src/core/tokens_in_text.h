// Where the tokens stand in a protected text: "__Q_", a namespace of four
// upper-case letters or digits, "_", a kind code of upper-case letters, "_",
// a tag of four to eight upper-case letters or digits, and "__". The Safe
// column draws them apart from the words around them.
#pragma once

#include "core/text_geometry.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace quillet::app {

// Every token of the text, in order, never overlapping. Matching is case
// sensitive, and a tag of three or of nine characters is no token.
std::vector<TextRange> tokensIn(QStringView text);

// What a chip shows of a token: the token without its "__" (the letter, the
// namespace, the kind code and the tag joined by single underscores).
QString chipLabel(QStringView token);
// The same appended to `out`, with no string made on the way: a long Safe
// column holds tens of thousands of chips.
void appendChipLabel(QString& out, QStringView token);

}  // namespace quillet::app
