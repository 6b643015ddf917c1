#include "scanner/pack_detector_tables.h"

namespace quillet {

// SEAM(pack detectors): the German, English, French and Spanish detectors are
// wired here when they land; until then these packs run their person names only.
std::span<const PackDetector> german_detectors() { return {}; }
std::span<const PackDetector> english_detectors() { return {}; }
std::span<const PackDetector> french_detectors() { return {}; }
std::span<const PackDetector> spanish_detectors() { return {}; }

}  // namespace quillet
