// The rules whose values look the same in every language: IBANs, e-mail
// addresses, social-insurance, national identity and tax numbers, payment
// cards and telephone numbers.
#pragma once

#include "scanner/scan_records.h"

#include <string_view>
#include <vector>

namespace quillet {

// All IBAN hits, then e-mail, social-insurance, national identity, tax
// identification, payment card and telephone hits; each rule's in text order.
std::vector<ScanHit> scan_general_rules(std::string_view text);
// The same added to the end of `hits`.
void scan_general_rules(std::string_view text, std::vector<ScanHit>& hits);

}  // namespace quillet
