/*
 * Holds the English detector table; it is static, so the returned span stays valid.
 */
#include "scanner/packs/en/english_detectors.h"

#include <array>

namespace quillet {

std::span<const PackDetector> english_pack_detectors() {
  static constexpr std::array<PackDetector, 1> kDetectors = {{
      {"uk addresses", &uk_addresses},
  }};
  return kDetectors;
}

}  // namespace quillet
