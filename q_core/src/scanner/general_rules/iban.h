// IBANs by their own mod-97 checksum; no country table is consulted.
#pragma once

#include "scanner/scan_records.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillet {

void find_ibans(std::string_view text, std::vector<ScanHit>& hits);

// An IBAN may start at h: two capitals and two digits, with no ASCII letter or
// digit before them. Whether its check comes out is not asked.
bool could_start_iban(std::string_view text, std::size_t h);

}  // namespace quillet
