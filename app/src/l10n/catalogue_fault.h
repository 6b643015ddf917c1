// A fault in the interface texts, as the language file reader and the checker
// report it: what is wrong, in which language, key and line.
#pragma once

#include <QString>

#include <string_view>

namespace quillet::l10n {

enum class FaultKind {
  // How a language file is written.
  byteOrderMark,
  invalidUtf8,
  malformedLine,
  unknownArea,
  keyOutsideArea,
  unknownKey,
  wrongArea,
  duplicateText,
  unknownForm,
  formOfPlainMessage,
  textOfPluralMessage,
  missingLanguage,
  // What a text holds.
  zeroWidthNoBreakSpace,
  replacementCharacter,
  loneSurrogate,
  controlCharacter,
  notNfc,
  malformedPlaceholder,
  unknownPlaceholder,
  placeholderCount,
  placeholderOrder,
  pluralForms,
  frenchSpacing,
  promiseLikeEnglish,
  twinDiffers,
  // How an Arabic text reads.
  countBeforeAccusative,
  addressOutOfOrder,
  quoteInLatinRun,
  arrowAgainstTheLine,
  missingText,
};

std::string_view faultKindName(FaultKind kind);

struct Fault {
  FaultKind kind;
  QString language;
  QString key;     // empty for a fault of the file
  int line = 0;    // 0 where no line of a file says it
  QString detail;
};

// One line for a person: "fr.txt:12 frenchSpacing lastScanNote: …".
QString describeFault(const Fault& fault);

}  // namespace quillet::l10n
