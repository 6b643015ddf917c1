/*
 * Holds the German detectors in a fixed table of label and function; being static, it outlives the
 * span handed out.
 */
#include "scanner/packs/de/german_detectors.h"

#include <array>

namespace quillet {

std::span<const PackDetector> german_pack_detectors() {
  static constexpr std::array<PackDetector, 3> kDetectors = {{
      {"vehicle plates", &vehicle_plates},
      {"local telephone numbers", &local_telephone_numbers},
      {"street addresses", &street_addresses},
  }};
  return kDetectors;
}

}  // namespace quillet
