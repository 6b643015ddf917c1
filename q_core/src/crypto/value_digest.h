// The value tag of a token: the same value under the same key always gets the
// same tag, whichever Unicode spelling of it was protected.
#pragma once

#include "crypto/keys.h"

#include <string>
#include <string_view>

namespace quillet {

// 8 upper-case hexadecimal digits: keyed_digest(value key, value label,
// u64be(length) | NFC(text)), first 4 bytes.
std::string value_digest(const SecretKey& value_key, std::string_view text);

}  // namespace quillet
