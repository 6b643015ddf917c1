// The built-in label rule sets a scan's languages select: their keywords after
// the universal ones, and their title words.
#pragma once

#include <span>
#include <string_view>

namespace quillet {

struct LabelSetName {
  std::string_view code;
  std::string_view name;
};

// The built-in sets by code and display name, in catalogue order (de, en, sv).
std::span<const LabelSetName> label_set_names();

}  // namespace quillet
