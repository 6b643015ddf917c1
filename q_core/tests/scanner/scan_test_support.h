// Small helpers the scanner tests share for reading hits back.
#pragma once

#include "scanner/scan_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet::testing {

struct HitSpan {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool operator==(const HitSpan&) const = default;
};

std::vector<HitSpan> spans_of(const std::vector<ScanHit>& hits);

// A hit as the text it covers and its rule.
struct Found {
  std::string text;
  std::string rule;
  bool operator==(const Found&) const = default;
};

std::vector<Found> found_in(const std::string& text, const std::vector<ScanHit>& hits);

KnownValue known(std::string spelling, std::string holder, Kind kind, Policy policy = Policy::Always);

}  // namespace quillet::testing
