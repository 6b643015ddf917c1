// The detector tables of the packs whose detectors live outside the pack
// folders' registry wiring.
#pragma once

#include "scanner/language_pack.h"

#include <span>

namespace quillet {

std::span<const PackDetector> german_detectors();
std::span<const PackDetector> english_detectors();
std::span<const PackDetector> french_detectors();
std::span<const PackDetector> spanish_detectors();

}  // namespace quillet
