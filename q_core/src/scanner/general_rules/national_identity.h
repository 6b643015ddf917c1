// National identity numbers written as a birth date and four digits (the
// Swedish form: YYYYMMDD-NNNN or YYMMDD-NNNN, "+" for the over-hundreds).
#pragma once

#include "scanner/scan_records.h"

#include <string_view>
#include <vector>

namespace quillet {

void find_national_identity_numbers(std::string_view text, std::vector<ScanHit>& hits);

}  // namespace quillet
