// German pension insurance numbers: area, birth date, the first letter of the
// birth name, a serial and a check digit.
#pragma once

#include "scanner/scan_records.h"

#include <string_view>
#include <vector>

namespace quillet {

void find_social_insurance_numbers(std::string_view text, std::vector<ScanHit>& hits);

}  // namespace quillet
