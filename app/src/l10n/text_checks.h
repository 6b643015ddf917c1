// The checks of one text of one language: its characters, its placeholders and,
// in French, its no-break spaces. Each returns what it found wrong as
// (kind, detail) pairs; the checker adds language, key and line.
#pragma once

#include "catalogue_fault.h"
#include "message_keys.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quillet::l10n {

struct TextFault {
  FaultKind kind;
  QString detail;
};

// No U+FEFF, U+FFFD, lone surrogate or control character, and NFC.
std::vector<TextFault> checkCharacters(QStringView text);

// Every argument as often as the key declares, nothing else in braces, and,
// given `englishOrder` (0-based arguments as the English text first places
// them), the arguments placed in that order.
std::vector<TextFault> checkPlaceholders(const MessageKey& key, std::optional<PluralForm> form,
                                         QStringView text,
                                         const std::vector<int>* englishOrder);

// The arguments in the order the text first places them.
std::vector<int> argumentOrder(QStringView text);

// French puts a no-break space before : ; ? % » and after «; the colons of
// "::1" are an address, not punctuation.
std::vector<TextFault> checkFrenchSpacing(QStringView text);

}  // namespace quillet::l10n
