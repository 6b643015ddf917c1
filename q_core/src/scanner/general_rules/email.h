// E-mail addresses: a local part, an @ and a domain with a real ending.
#pragma once

#include "scanner/scan_records.h"

#include <string_view>
#include <vector>

namespace quillet {

// The address test that the label rules share.
bool is_email_address(std::string_view s);
// The part after the @: letters, digits, "-" and ".", with a real ending.
bool is_email_domain(std::string_view domain);
void find_email_addresses(std::string_view text, std::vector<ScanHit>& hits);

}  // namespace quillet
