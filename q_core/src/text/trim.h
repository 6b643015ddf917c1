// Trimming by the Unicode White_Space property.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

std::string_view trim_white_space(std::string_view text);

// Empty, or white space only.
// Trimmed, with every run of white space inside turned into one space.
std::string single_spaced(std::string_view text);

inline bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

}  // namespace quillet
