// Hits as their rule and the text they cover, for readable table tests.
#pragma once

#include "scanner/scan_records.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::testing {

struct HitText {
  std::string rule;
  std::string text;
  bool operator==(const HitText&) const = default;
};

std::ostream& operator<<(std::ostream& os, const HitText& hit);

std::vector<HitText> hit_texts(std::string_view text, const std::vector<ScanHit>& hits);

}  // namespace quillet::testing
