/*
 * Turns name bank rows into a set of folded given names, kept once for the whole process.
 * Spellings that differ only in dropped marks become one entry, so lookups must fold their word
 * too.
 */
#include "scanner/packs/ar/arabic_given_names.h"

#include "scanner/name_library.h"
#include "scanner/packs/ar/arabic_fold.h"
#include "scanner/packs/ar/arabic_pack.h"
#include "text/utf8.h"

namespace quillet {
ArabicNameSet build_arabic_given_names(std::string_view bank) {
  ArabicNameSet names;
  for (const std::string_view row : name_bank_rows(bank)) {
    const auto entry = bank_entry(row);
    if (!entry || entry->type != "given") continue;
    std::string folded = arabic_fold(entry->name);
    // Counted after folding: one letter with a vowel mark is left out.
    if (character_count(folded) >= 2) names.insert(std::move(folded));
  }
  return names;
}

const ArabicNameSet& arabic_given_names() {
  // A function-local static: built once, under the language's own guard.
  static const ArabicNameSet names = build_arabic_given_names(arabic_pack().name_bank);
  return names;
}

}  // namespace quillet
