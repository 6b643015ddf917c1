// Small helpers the scanner tests share for reading hits back.
#pragma once

#include "scanner/scan_records.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quillet::testing {

struct HitSpan {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool operator==(const HitSpan&) const = default;
};

std::vector<HitSpan> spans_of(const std::vector<ScanHit>& hits);

void PrintTo(const HitSpan& s, std::ostream* os);

KnownValue known(std::string spelling, std::string holder, Kind kind, Policy policy = Policy::Always);

ScanException exception(std::string text, Kind kind);

}  // namespace quillet::testing
