// The German pack's own detectors, in the order of its detector table.
#pragma once

#include "scanner/language_pack.h"
#include "scanner/scan_records.h"

#include <span>
#include <vector>

namespace quillet {

// "B-AB 1234": district, letters and digits of a registration plate.
void vehicle_plates(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
// "Tel. 030 1234567": a number in local form after a word that names one.
void local_telephone_numbers(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);
// "Hauptstraße 5, 10115 Berlin": a postcode and a town, with the street before.
void street_addresses(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits);

std::span<const PackDetector> german_pack_detectors();

}  // namespace quillet
