// The Arabic pack's own detectors. Arabic script has no capitals, so the
// person-name passes never see an Arabic name; these read names after a
// salutation, names the bank knows, and long numbers in Arabic-Indic digits.
#pragma once

#include "scanner/language_pack.h"
#include "scanner/scan_records.h"

#include <span>
#include <string_view>
#include <vector>

namespace quillet {

// Arabic letters only, no digits, at least two characters once folded, and
// no salutation, honorific or word that is never a name.
bool is_arabic_name_word(std::string_view word);

void arabic_salutation_names(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void arabic_library_names(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
void arabic_digit_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);

// The three in the pack's order, with their labels.
std::span<const PackDetector> arabic_detectors();

}  // namespace quillet
