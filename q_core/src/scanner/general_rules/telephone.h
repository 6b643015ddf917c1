// Telephone numbers in international (+...) and local (0...) form.
#pragma once

#include "scanner/scan_records.h"

#include <string_view>
#include <vector>

namespace quillet {

void find_telephone_numbers(std::string_view text, std::vector<ScanHit>& hits);

}  // namespace quillet
