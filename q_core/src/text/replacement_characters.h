// Text from outside that must be shown as UTF-8 whatever its bytes.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// The text with each byte that starts no valid sequence replaced by U+FFFD.
std::string with_replacement_characters(std::string_view text);

}  // namespace quillet
