/*
 * Carries a hand-made selection from raw span to protected place. protect snaps the selection and
 * then follows one of two roads: the request road does its checks and change in a single locked
 * step, while the document road first tests for a written token, then for an unlocked vault, then
 * teaches, and only then protects. Both roads ask protections_met before protect_value, so a
 * selection touching existing places is answered with what it met instead of changing anything.
 * Outcomes that reach kept_and_counted are persisted and raise the store revision.
 */
#include "ops/document/protect_selection.h"

#include "platform/checked_math.h"
#include "text/offsets.h"
#include "text/trim.h"
#include "text/utf8.h"
#include "ops/document/document_views.h"
#include "ops/document/open_documents.h"
#include "ops/document/protections.h"
#include "ops/document/remember_for_scope.h"
#include "ops/document/selection_place.h"
#include "ops/document/keeping.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quillet {
namespace {

// The pointers lead into `places`, so they hold only while that list is unchanged; callers use
// them up within the same locked step, before anything is added.
std::vector<const Protection*> protections_met(const std::vector<Protection>& places, ByteSpan range) {
  std::vector<const Protection*> met;
  // Ranges are half-open, so neighbours that merely meet do not count: a place [4, 9) is met by a
  // selection [8, 12) but not by [9, 12).
  for (const auto& p : places)
    if (p.start < range.end && range.start < p.end) met.push_back(&p);
  return met;
}

// A selection that is exactly one protected place, or one that cuts into
// protected places; `offset` is where the part starts in the combined text.
Result<ProtectOutcome> outcome_of_places_met(const Bench& bench, const std::vector<const Protection*>& met,
                                             ByteSpan range, std::size_t offset) {
  // Both ends must match exactly. A selection inside a single place, say [5, 7) within [4, 9),
  // goes on to the snapped answer, which gives the whole place.
  if (met.size() == 1 && met[0]->start == range.start && met[0]->end == range.end)
    return protect_outcome::AlreadyProtected{met[0]->token, met[0]->source, met[0]->reason};
  const std::string combined = combined_text(bench);
  // Places are stored as byte offsets within their own part, while the answer speaks in units of
  // the combined text, hence the added `offset`: 0 for the document, the request's start for the
  // request.
  const OffsetIndex index(combined);
  protect_outcome::Snapped snapped;
  for (const Protection* p : met) {
    auto span = unit_span(index, offset + p->start, offset + p->end);
    if (!span) return fail(span.error());
    snapped.spans.push_back(*span);
  }
  return snapped;
}

// Protects the value at `range` of the document or the request under one
// token: that place alone, or every whole-word place of the value in the
// same part that no protection covers yet.
Result<ProtectOutcome> protect_value(Bench& bench, bool in_request, ByteSpan range, Kind kind, Scope scope,
                                     bool all_places) {
  std::vector<Protection>& places = in_request ? bench.request_protections : bench.protections;
  const std::string_view text = in_request ? bench.request : bench.text;
  // A view into the bench's own text, so that text must stay unmodified until the function is done
  // with the value.
  const std::string_view value = text.substr(range.start, range.end - range.start);
  ProtectAs as{kind, scope, Source::ByHand, std::string(kSelectedByYou), 0, true};
  const std::string token = token_for_protecting(bench, value, as);
  // The token entry does not record the act, so the number can be filled in after the token is
  // found or minted. Every place added below then carries this one number.
  as.act = take_number(bench.next_act);

  // The selection itself is a candidate only when a single place is wanted; otherwise the search
  // result alone decides. protect_free_places then passes over candidates that overlap a
  // protection or an earlier candidate.
  const std::vector<ByteSpan> candidates =
      all_places ? find_ignoring_case(text, value) : std::vector<ByteSpan>{range};
  const std::size_t added = protect_free_places(places, candidates, token, as);
  if (added == 0) return fail(bad_span(std::string(kNothingProtected)));
  raise_revision(bench);
  return protect_outcome::Applied{token, saturated_count(added)};
}

// Keeps each token once, in order of first use, since a value protected again reuses its token.
void note_request_token(Bench& bench, const std::string& token) {
  auto& tokens = bench.request_tokens;
  if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
}

bool is_applied(const Result<ProtectOutcome>& outcome) {
  return outcome && std::holds_alternative<protect_outcome::Applied>(*outcome);
}

}  // namespace

Result<ProtectOutcome> kept_and_counted(StoreSlot& slot, std::uint32_t number, Result<ProtectOutcome> outcome) {
  if (!outcome) return outcome;
  persist_bench_locked(slot, number);
  bump_revision(slot);
  return outcome;
}

Result<ProtectOutcome> protect_in_document(Store& store, std::uint32_t number, Span span, Kind kind,
                                           Scope scope, bool all_places) {
  Bench* bench = find_bench(store, number);
  if (!bench) return fail(invalid_session());
  auto range = document_range(*bench, span);
  if (!range) return fail(range.error());
  // Has to come before protect_value: there a covered range would merely be skipped, and the user
  // would get a refusal instead of learning which protection is in the way.
  if (const auto met = protections_met(bench->protections, *range); !met.empty())
    return outcome_of_places_met(*bench, met, *range, 0);
  return protect_value(*bench, false, *range, kind, scope, all_places);
}

Result<ProtectOutcome> protect_in_document_locked(StoreSlot& slot, std::uint32_t number, Span span,
                                                  Kind kind, Scope scope, bool all_places) {
  return slot.run([&](Store& store) { return protect_in_document(store, number, span, kind, scope, all_places); });
}

Result<ProtectOutcome> protect_in_document(StoreSlot& slot, std::uint32_t number, Span span, Scope scope,
                                           Kind kind, bool all_places) {
  ensure_session_naming(slot, number);
  return protect_in_document_locked(slot, number, span, kind, scope, all_places);
}

Result<ProtectOutcome> protect_in_request_locked(StoreSlot& slot, std::uint32_t number, ByteSpan range,
                                                 Kind kind, Scope scope) {
  return slot.run([&](Store& store) -> Result<ProtectOutcome> {
    Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    const std::string_view request = bench->request;
    // The order test comes first and the bounds next, so that the length computed below cannot
    // wrap around and substr cannot start past the end of the request.
    if (range.start > range.end || range.end > request.size() || !is_char_boundary(request, range.start) ||
        !is_char_boundary(request, range.end))
      return fail(bad_span(std::string(kOffCharacterBoundary)));
    if (is_blank(request.substr(range.start, range.end - range.start)))
      return fail(bad_span(std::string(kOnlySpaceSelected)));
    if (const auto met = protections_met(bench->request_protections, range); !met.empty())
      return outcome_of_places_met(*bench, met, range, request_offset_in_combined_text(*bench));
    auto outcome = protect_value(*bench, true, range, kind, scope, scope != Scope::Once);
    // The other outcomes leave the request's places as they were, so its protected form still
    // fits. After a change it is rebuilt in the same locked step, and no reader can see new places
    // beside the old form.
    if (is_applied(outcome)) {
      bench->safe_request = safe_request_text(*bench);
      note_request_token(*bench, std::get<protect_outcome::Applied>(*outcome).token);
    }
    return outcome;
  });
}

Result<ProtectOutcome> protect(StoreSlot& slot, std::uint32_t session, Span selection, Scope scope, Kind kind) {
  auto snapped = snap_selection_locked(slot, session, selection);
  if (!snapped) return fail(snapped.error());
  if (snapped->in_request) {
    // Naming is settled before the protecting step because minting a token reads the bench's
    // naming.
    ensure_session_naming(slot, session);
    return kept_and_counted(slot, session,
                            protect_in_request_locked(slot, session, snapped->range, kind, scope));
  }
  return protect_snapped_in_document(slot, session, snapped->span, scope, kind, scope != Scope::Once);
}

Result<ProtectOutcome> protect_snapped_in_document(StoreSlot& slot, std::uint32_t session, Span span, Scope scope,
                                                   Kind kind, bool all_places) {
  auto token = token_under_selection_locked(slot, session, span);
  if (!token) return fail(token.error());
  if (*token) return protect_outcome::StandsOnAToken{**token};
  // Vault check and teaching both precede the protection, so a refusal from either leaves the
  // document's protections as they were.
  if (scope_teaches(scope))
    if (auto unlocked = require_unlocked_vault(slot); !unlocked) return fail(unlocked.error());
  if (auto remembered = remember_for_scope(slot, session, span, scope, kind); !remembered)
    return fail(remembered.error());
  return kept_and_counted(slot, session, protect_in_document(slot, session, span, scope, kind, all_places));
}

}  // namespace quillet
