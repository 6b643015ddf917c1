// The page heights of the two columns paired for the in-step scroll, kept
// while neither column's heights change: a scroll event then costs the
// lookups of the kept heights and one halving search (inStepOffset), never a
// pass over every page.
#pragma once

#include "core/text_geometry.h"

#include <memory>
#include <span>
#include <vector>

namespace quillet::app {

class InStepPairing {
 public:
  using Heights = std::shared_ptr<const std::vector<qreal>>;

  // The heights of the leading column (A) paired with the following one's
  // (B), as alignedEdges gives them. The heights come from each column's
  // PageEdgeHeights, which hands out the same object while its text, edges,
  // width and generation stay; so the same two objects, in the same roles,
  // mean the same pairing. The edges are those the heights were found for.
  const PairedHeights& paired(std::span<const PageStart> edgesA, const Heights& heightsA,
                              std::span<const PageStart> edgesB, const Heights& heightsB);

 private:
  Heights heightsA_;
  Heights heightsB_;
  PairedHeights paired_;
};

}  // namespace quillet::app
