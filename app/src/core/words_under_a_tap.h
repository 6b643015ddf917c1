// Which word a tap on a document text means: the run of non-separators under
// it without the punctuation at its ends, and, for a second tap, that word
// with the next one on the same line. Each test looks at one UTF-16 unit, so
// a character outside the basic plane at a run's edge stays in the word.
#pragma once

#include "core/text_geometry.h"

#include <QStringView>

#include <optional>

namespace quillet::app {

// The separators between words: white space, line and paragraph breaks.
bool separatesWords(char16_t unit);

// The word at the offset, or none on a separator, past the end or where the
// run holds no letter, digit or mark.
std::optional<TextRange> wordAt(QStringView text, qsizetype offset);

// The word at the offset together with the next word, when only spaces (no
// line feed or carriage return) lie between them; the word alone otherwise.
std::optional<TextRange> wordPairAt(QStringView text, qsizetype offset);

}  // namespace quillet::app
