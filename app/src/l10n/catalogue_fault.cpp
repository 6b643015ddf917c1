/*
 * Gives every fault kind its printed name and writes a fault out as one line of text, using a
 * table indexed by the kind's number.
 */
#include "catalogue_fault.h"

#include <array>

namespace quillet::l10n {

using namespace Qt::Literals::StringLiterals;

namespace {
// The names must stand in the order of the enum, with missingText as its last value, since that
// value sets the size.
constexpr std::array<std::string_view, static_cast<int>(FaultKind::missingText) + 1> names{
    "byteOrderMark",         "invalidUtf8",          "malformedLine",
    "unknownArea",           "keyOutsideArea",       "unknownKey",
    "wrongArea",             "duplicateText",        "unknownForm",
    "formOfPlainMessage",    "textOfPluralMessage",  "missingLanguage",
    "zeroWidthNoBreakSpace", "replacementCharacter", "loneSurrogate",
    "controlCharacter",      "notNfc",               "malformedPlaceholder",
    "unknownPlaceholder",    "placeholderCount",     "placeholderOrder",
    "pluralForms",           "frenchSpacing",        "promiseLikeEnglish",
    "twinDiffers",           "countBeforeAccusative", "addressOutOfOrder",
    "quoteInLatinRun",       "arrowAgainstTheLine",  "missingText",
};
// A name too few would leave an empty last entry and stop the build; two names exchanged earlier
// in the list would not.
static_assert(names.back() == "missingText", "a name for every kind");
}  // namespace

std::string_view faultKindName(FaultKind kind) { return names[static_cast<int>(kind)]; }

// Reads like "de.txt:40 notNfc someKey: detail"; line, key and detail are each left out when not
// set.
QString describeFault(const Fault& fault) {
  QString out = fault.language + u".txt"_s;
  if (fault.line > 0) out += u":"_s + QString::number(fault.line);
  out += u" "_s + QString::fromLatin1(faultKindName(fault.kind));
  if (!fault.key.isEmpty()) out += u" "_s + fault.key;
  if (!fault.detail.isEmpty()) out += u": "_s + fault.detail;
  return out;
}

}  // namespace quillet::l10n
