// Taking back the protections under a selection: in the request only the
// request's own places; in the document the places under the selection, or
// with `unprotect_every_place` every place of each value under it, which the
// open conversation then stops protecting as well.
#pragma once

#include "types/api_error.h"
#include "types/span.h"
#include "ops/bench.h"
#include "ops/store.h"
#include "ops/document/taking_back.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

// The request's protections overlapping [start, end) of the request; the
// token table stays as it is.
UndoOutcome unprotect_in_request(Bench& bench, std::size_t start, std::size_t end);

// The document's protections overlapping the selection (UTF-16 units of the
// document's text), with the findings at their places and the tokens no
// place uses any more.
Result<UndoOutcome> unprotect_in_document(Bench& bench, Span selection);

// The document's values under the selection, each once, in list order.
Result<std::vector<std::string>> values_under(const Bench& bench, Span selection);

// Every protection carrying a token that a protection under the selection
// carries, wherever it stands, with the findings at their places.
Result<UndoOutcome> unprotect_every_place_in_document(Bench& bench, Span selection);

// The operations. Each persists the document; the request road also raises
// the store revision.
Result<UndoOutcome> unprotect(StoreSlot& slot, std::uint32_t session, Span selection);
Result<UndoOutcome> unprotect_every_place(StoreSlot& slot, std::uint32_t session, Span selection);

}  // namespace quillet
