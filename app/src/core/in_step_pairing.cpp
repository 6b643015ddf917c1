/*
 * Recomputes the pairing only when a column hands in another heights object.
 */
#include "core/in_step_pairing.h"

namespace quillet::app {

const PairedHeights& InStepPairing::paired(std::span<const PageStart> edgesA, const Heights& heightsA,
                                           std::span<const PageStart> edgesB, const Heights& heightsB) {
  // The pointers are compared, not the numbers in them. A missing side never reuses the kept
  // pairing; it resets it to an empty one.
  if (heightsA && heightsB && heightsA == heightsA_ && heightsB == heightsB_) return paired_;
  heightsA_ = heightsA;
  heightsB_ = heightsB;
  paired_ = heightsA && heightsB ? alignedEdges(edgesA, *heightsA, edgesB, *heightsB) : PairedHeights{};
  return paired_;
}

}  // namespace quillet::app
