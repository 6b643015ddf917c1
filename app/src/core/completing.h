// The word offered to complete what the user types in the find box: the
// document's most frequent word that goes on from the typed letters, so a
// few letters reach a long name. Fewer than three letters the eye sees offer
// nothing, as almost every word would match.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillet::app::completing {

// Every word of the text, in order, each occurrence, by the same rule as a
// tap on a word.
QStringList theWordsOf(const QString& text);

// The word to offer for the typed text, as first written in the document;
// the typed word itself and the words to leave out (offered once and typed
// past) are never offered. Compared in lower case; a tie goes to the word
// that comes first.
std::optional<QString> theWordOffered(const QStringList& words, const QString& typed, const QStringList& leaveOut);

// The code points of the text that are not combining marks: an accent
// typed as its own mark does not make a letter.
qsizetype lettersTheEyeSees(const QString& text);

}  // namespace quillet::app::completing
