// Values written after a label in running text: "Telefon: 030 1234567".
#pragma once

#include "scanner/rules/label_keyword.h"
#include "scanner/scan_records.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

void find_values_after_labels(std::string_view text, std::span<const LabelKeyword> keywords,
                              std::span<const std::string> titles, std::vector<ScanHit>& hits);

}  // namespace quillet
