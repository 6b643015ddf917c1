// German eleven-digit tax identification numbers (ISO/IEC 7064 MOD 11,10).
#pragma once

#include "scanner/scan_records.h"

#include <string_view>
#include <vector>

namespace quillet {

void find_tax_identification_numbers(std::string_view text, std::vector<ScanHit>& hits);

}  // namespace quillet
