// IBANs by their own mod-97 checksum; no country table is consulted.
#pragma once

#include "scanner/scan_records.h"

#include <string_view>
#include <vector>

namespace quillet {

void find_ibans(std::string_view text, std::vector<ScanHit>& hits);

}  // namespace quillet
