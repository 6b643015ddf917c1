// Payment card numbers: the card checksum (Luhn) and the issuers' prefixes.
#pragma once

#include "scanner/scan_records.h"

#include <string_view>
#include <vector>

namespace quillet {

// The Luhn check; false for fewer than two bytes or any byte not a digit. The
// French and Spanish identifier checks share it.
bool card_checksum_ok(std::string_view digits);
void find_payment_cards(std::string_view text, std::vector<ScanHit>& hits);

}  // namespace quillet
