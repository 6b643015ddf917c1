// Protecting what the user selected in an open document or in its request:
// the value gets one token, and the scope decides whether only the selected
// place is protected (once) or every whole-word place of the value in the
// same part, and whether the vault learns the value (profile, always; only
// from the document). The operation is a run of separately locked steps;
// each re-finds the document and re-checks the span against its text then.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "text/word_search.h"
#include "ops/document/protect_outcome.h"
#include "ops/store.h"

#include <cstdint>

namespace quillet {

inline constexpr std::string_view kNothingProtected = "nothing was protected: the selection is already covered";
inline constexpr std::string_view kOnlySpaceSelected = "nothing but space was selected";

// The document core, inside the caller's step; `span` is in units of the
// combined text and lies in the document. Without `all_places` only the span
// itself is protected. A refusal for want of a free place keeps the act
// number taken and a token entry minted.
Result<ProtectOutcome> protect_in_document(Store& store, std::uint32_t number, Span span, Kind kind,
                                           Scope scope, bool all_places);
Result<ProtectOutcome> protect_in_document_locked(StoreSlot& slot, std::uint32_t number, Span span,
                                                  Kind kind, Scope scope, bool all_places);
// Gives the document the naming of the open conversation first.
Result<ProtectOutcome> protect_in_document(StoreSlot& slot, std::uint32_t number, Span span, Scope scope,
                                           Kind kind, bool all_places);

// The request core: `range` is in bytes of the request.
Result<ProtectOutcome> protect_in_request_locked(StoreSlot& slot, std::uint32_t number, ByteSpan range,
                                                 Kind kind, Scope scope);

// An outcome of an act is kept with the document in its conversation and
// raises the store revision; a refusal passes untouched.
Result<ProtectOutcome> kept_and_counted(StoreSlot& slot, std::uint32_t number, Result<ProtectOutcome> outcome);

// The document road once the span is snapped: a token written under it
// answers standsOnAToken; the scopes profile and always need an unlocked
// vault and teach it the value first; then the value is protected, kept and
// counted.
Result<ProtectOutcome> protect_snapped_in_document(StoreSlot& slot, std::uint32_t session, Span span, Scope scope,
                                                   Kind kind, bool all_places);

// After every outcome but standsOnAToken the document is kept in its
// conversation and the store revision rises; refusals do neither.
Result<ProtectOutcome> protect(StoreSlot& slot, std::uint32_t session, Span selection, Scope scope, Kind kind);

}  // namespace quillet
