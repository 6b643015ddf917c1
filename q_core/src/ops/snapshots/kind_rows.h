// The kinds with their English display names, in the order the UI lists
// them (not the order of the kind codes).
#pragma once

#include "types/kinds.h"

#include <string>
#include <vector>

namespace quillet {

struct KindRow {
  Kind kind = Kind::Person;
  std::string name;
  bool flag = false;
  bool operator==(const KindRow&) const = default;
};

// All 19 kinds. Reads no state and never fails.
std::vector<KindRow> kinds();

}  // namespace quillet
