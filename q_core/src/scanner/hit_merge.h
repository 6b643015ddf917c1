// The last step of a scan: order the hits and fold overlapping ones together,
// so the caller gets disjoint places in text order.
#pragma once

#include "scanner/scan_records.h"

#include <vector>

namespace quillet {

// Sorts by start, then protected before suggested, longer before shorter and
// general rule, vault, language pack, by hand; walks that order and lets the
// first accepted hit that a later one overlaps absorb it (its claimants, and
// for the same kind its rule and a protected state). The result is sorted by
// start and holds no two overlapping hits.
std::vector<ScanHit> merge_hits(std::vector<ScanHit> hits);

}  // namespace quillet
