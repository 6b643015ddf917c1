// The facts of an open document that its report shows.
#pragma once

#include "documents/report.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>

namespace quillet {

DocumentFacts document_report_lines(const Bench& bench);

// The facts of the open document with that number, read as one locked step;
// none when no open document has the number. Changes nothing.
std::optional<DocumentFacts> document_report_lines(StoreSlot& slot, std::uint32_t session);

}  // namespace quillet
