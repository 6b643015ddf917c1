// Values in the column of a plain-text table whose header cell is a label.
#pragma once

#include "scanner/rules/label_keyword.h"
#include "scanner/rules/written_dates.h"
#include "scanner/scan_records.h"

#include <span>
#include <string_view>
#include <vector>

namespace quillet {

// In a delimited text the cells lie between the separators of each row.
void find_values_under_headers(std::string_view text, FieldSeparator separator,
                               std::span<const LabelKeyword> keywords, const DateWords& dates,
                               std::vector<ScanHit>& hits);

}  // namespace quillet
