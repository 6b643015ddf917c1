/*
 * Reduces scan hits to start and end pairs that gtest can compare and print as half-open ranges,
 * and fills known values and exceptions from the few fields a test names.
 */
#include "scan_test_support.h"

namespace quillet::testing {

std::vector<HitSpan> spans_of(const std::vector<ScanHit>& hits) {
  std::vector<HitSpan> out;
  for (const auto& h : hits) out.push_back({h.start, h.end});
  return out;
}

void PrintTo(const HitSpan& s, std::ostream* os) { *os << "[" << s.start << ", " << s.end << ")"; }

KnownValue known(std::string spelling, std::string holder, Kind kind, Policy policy) {
  return KnownValue{std::move(spelling), std::move(holder), 1, policy, kind};
}

ScanException exception(std::string text, Kind kind) { return ScanException{kind, std::move(text)}; }

}  // namespace quillet::testing
