// Reads one language file of the interface texts: under "area NAME" lines,
// KEY = "TEXT" for a message and KEY.FORM = "TEXT" for a plural form. The text
// is everything between the first and the last double quote of its line, so
// blanks at either end stay and nothing needs escaping. A line that cannot be
// read is reported and left out; the rest of the file still counts.
#pragma once

#include "catalogue_fault.h"
#include "message_keys.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace quillet::l10n {

struct MessageText {
  std::optional<QString> text;                                // a message without a count
  std::array<std::optional<QString>, pluralFormCount> forms;  // a plural message
  int line = 0;                                               // first line that gave it

  bool given() const;
  PluralForms formsGiven() const;
};

// The texts of one language, one entry per key of messageKeys().
struct LanguageTexts {
  QString language;
  std::vector<MessageText> messages;
};

struct ParsedLanguageFile {
  LanguageTexts texts;
  std::vector<Fault> faults;
};

ParsedLanguageFile parseLanguageFile(const QString& language, std::span<const std::byte> bytes);

}  // namespace quillet::l10n
