// The counts behind a scan report: the findings waiting and protected, and
// the document's protections by source. Counted by one walk of the document,
// or kept with it between answers and moved by exactly what each answer
// changed, so that an answer costs what it touches rather than the document.
// Kept counts hold only while the document stands at the revision and list
// sizes they were counted at. A revision that has reached its largest value
// no longer tells one state from the next: nothing is kept there.
#pragma once

#include "types/kinds.h"
#include "ops/bench.h"
#include "ops/document/scanning.h"

namespace quillet {

// One walk of the findings and the protections.
ReportCounts count_report(const Bench& bench);

ScanReport report_of(const Bench& bench, const ReportCounts& counts, VaultState vault_state);

// The kept counts when they hold, else counted now.
ReportCounts kept_report_counts(const Bench& bench);

// After a change made in one locked step, with `counts` moved by the change
// and the revision raised: they are kept for the document as it now stands.
void keep_report_counts(Bench& bench, ReportCounts counts);

// The counts moved by one protection added of `source`.
void count_added_protection(ReportCounts& counts, Source source);

}  // namespace quillet
