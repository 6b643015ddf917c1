// Values written after a label in running text: "Telefon: 030 1234567".
#pragma once

#include "scanner/rules/label_keyword.h"
#include "scanner/rules/written_dates.h"
#include "scanner/scan_records.h"
#include "scanner/word_ids.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Over the scan's words (split_words of the text with its separator),
// numbered by `ids`.
void find_values_after_labels(std::string_view text, const std::vector<WordSpan>& words,
                              const WordIds& ids, FieldSeparator separator, std::span<const LabelKeyword> keywords,
                              std::span<const std::string> titles, const DateWords& dates,
                              std::vector<ScanHit>& hits);

}  // namespace quillet
