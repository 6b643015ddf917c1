// The vault's search over values: a plain substring test on the value's
// normalised lower-case form.
#pragma once

#include <string_view>

namespace quillet {

// True when `search` stands in the NFC form of `value` lower-cased with the full
// Unicode mapping (final sigma included). `search` is taken as it is; nothing
// beyond lower-casing is applied ("straße" is not found in "STRASSE"). An empty
// search is found in every value.
bool value_contains(std::string_view search, std::string_view value);

}  // namespace quillet
