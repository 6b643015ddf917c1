// The English pack's own detectors, in the order of its detector table.
#pragma once

#include "scanner/language_pack.h"
#include "scanner/scan_records.h"

#include <span>
#include <vector>

namespace quillet {

// "10 Downing Street London SW1A 2AA": a UK postcode, back to a house number.
void uk_addresses(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);

std::span<const PackDetector> english_pack_detectors();

}  // namespace quillet
