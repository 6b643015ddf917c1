/*
 * Snaps the selection first, then hands the result to the shared protecting code with its last
 * flag set; a selection that cannot be snapped ends the call before that.
 */
#include "ops/document/protect_all_matches.h"

#include "ops/document/protect_selection.h"
#include "ops/document/selection_place.h"

namespace quillet {

Result<ProtectOutcome> protect_all_matches(StoreSlot& slot, std::uint32_t session, Span selection, Scope scope,
                                           Kind kind) {
  auto snapped = snap_in_combined_locked(slot, session, selection);
  if (!snapped) return fail(snapped.error());
  return protect_snapped_in_document(slot, session, *snapped, scope, kind, true);
}

}  // namespace quillet
