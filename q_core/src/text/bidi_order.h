// Right-to-left text that a document draws in visual order (left to right on
// the page), put back into the order in which it is read, by the inverse of
// the Unicode bidirectional algorithm.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// Whether the text holds a strong right-to-left character (Hebrew, Arabic).
bool has_right_to_left(std::string_view text);

// Whether a paragraph of this visual line runs right to left: its strong
// characters are mostly right to left.
bool reads_right_to_left(std::string_view visual);

// The logical order of a line given in visual order, or none when that order
// cannot be told with confidence: laid out again, the logical text found must
// give the same visual line.
std::optional<std::string> logical_from_visual(std::string_view visual, bool right_to_left);

}  // namespace quillet
