// The facts of an open document that its report shows.
#pragma once

#include "documents/report.h"
#include "ops/bench.h"

namespace quillet {

DocumentFacts document_report_lines(const Bench& bench);

}  // namespace quillet
