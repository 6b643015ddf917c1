// The vault's known values found in a text: one hit per place, grouped by
// spelling so that a spelling is searched once however many entries hold it.
#pragma once

#include "scanner/scan_records.h"

#include <span>
#include <string_view>
#include <vector>

namespace quillet {

// Spellings and text are compared in NFC, so a value stored composed still
// finds its decomposed spelling in a document (and the other way round); the
// hits' offsets are those of `text` as given.
std::vector<ScanHit> known_value_hits(std::string_view text, std::span<const KnownValue> values);
// The same added to the end of `hits`.
void add_known_value_hits(std::string_view text, std::span<const KnownValue> values, std::vector<ScanHit>& hits);

}  // namespace quillet
