/*
 * Writes the records about one open document field by field, and reads back the two types that the
 * UI sends. Larger encoders are built from smaller ones: a document view writes its marks through
 * encode_mark, which in turn uses encode_span, encode_place and the enum encoders. The helpers at
 * the top give lists, optional spans and number pairs one layout wherever they occur. The order of
 * the calls is the wire layout, so moving a line here changes what the reading side must expect.
 */
#include "wire_document_records.h"

#include "wire_enums.h"
#include "wire_errors.h"
#include "wire_record_parts.h"

#include <cstdint>
#include <string>

namespace quillet {
namespace {

// Used where a span may be missing, as with a found place's cover or a selection's word_before. A
// span that is always there is written with encode_span directly, so the two forms cannot be
// swapped.
void put_optional_span(WireSerializer& out, const std::optional<Span>& span) {
  out.put_optional(span, [&](const Span& s) { encode_span(out, s); });
}

void put_spans(WireSerializer& out, const std::vector<Span>& spans) {
  out.put_list(spans, [&](const Span& s) { encode_span(out, s); });
}

// Document views and entered text share this, so a change to encode_mark reaches both.
void put_marks(WireSerializer& out, const std::vector<Mark>& marks) {
  out.put_list(marks, [&](const Mark& m) { encode_mark(out, m); });
}

// Span, RescanOutcome and SwitchOutcome share this layout.
void put_u32_pair(WireSerializer& out, std::uint32_t first, std::uint32_t second) {
  // The pair is written as it stands, with no check that first is below second: a span from 5 to 9
  // goes out as 5, then 9.
  out.put_u32(first);
  out.put_u32(second);
}

// Each alternative needs its own overload, since there is no catch-all; a missing one stops the
// build at the std::visit in encode_protect_outcome.
void put_protect_fields(WireSerializer& out, const protect_outcome::Applied& v) {
  out.put_string(v.token);
  out.put_u32(v.places);
}
// The source enum sits between the two strings, so its detail text follows the source it belongs
// to.
void put_protect_fields(WireSerializer& out, const protect_outcome::AlreadyProtected& v) {
  out.put_string(v.token);
  encode_source(out, v.source);
  out.put_string(v.source_detail);
}
void put_protect_fields(WireSerializer& out, const protect_outcome::BelongsToEntity& v) {
  out.put_string(v.entity);
  out.put_string(v.token);
}
void put_protect_fields(WireSerializer& out, const protect_outcome::Snapped& v) { put_spans(out, v.spans); }
void put_protect_fields(WireSerializer& out, const protect_outcome::StandsOnAToken& v) {
  out.put_string(v.token);
}

// Writes nothing, but std::visit needs it to compile for this alternative.
void put_undo_fields(WireSerializer&, const undo_outcome::NothingToUndo&) {}
void put_undo_fields(WireSerializer& out, const undo_outcome::Undone& v) {
  put_strings(out, v.tokens);
  out.put_u32(v.places);
  put_optional_string(out, v.created_entity);
}

}  // namespace

void encode_span(WireSerializer& out, const Span& span) { put_u32_pair(out, span.start, span.end); }

void encode_place(WireSerializer& out, const Place& place) { put_u32_pair(out, place.page, place.paragraph); }

// The token and the place may be absent and are written as optionals; the other fields are always
// present.
void encode_mark(WireSerializer& out, const Mark& mark) {
  encode_span(out, mark.span);
  encode_mark_state(out, mark.state);
  put_optional_string(out, mark.token);
  encode_kind(out, mark.kind);
  encode_source(out, mark.source);
  out.put_bool(mark.decided_by_you);
  out.put_string(mark.reason);
  out.put_optional(mark.place, [&](const Place& p) { encode_place(out, p); });
}

// The marks directly follow the text that their spans count into.
void encode_document_view(WireSerializer& out, const DocumentView& view) {
  out.put_string(view.text);
  put_marks(out, view.marks);
  out.put_string(view.name);
  encode_document_kind(out, view.kind);
  out.put_u32(view.pages);
}

void encode_entered_text(WireSerializer& out, const EnteredText& entered) {
  out.put_string(entered.text);
  out.put_u32(entered.request_start);
  put_marks(out, entered.marks);
}

// Shares many fields with encode_mark but not their order: the state comes after the reason here,
// and right after the span there. One reader cannot serve both.
void encode_finding(WireSerializer& out, const Finding& finding) {
  out.put_u32(finding.id);
  encode_span(out, finding.span);
  encode_kind(out, finding.kind);
  encode_source(out, finding.source);
  out.put_bool(finding.decided_by_you);
  out.put_string(finding.reason);
  encode_mark_state(out, finding.state);
  put_strings(out, finding.claimed_by);
  // The place is optional while place_count is always written, so the count is there even when no
  // place is.
  out.put_optional(finding.place, [&](const Place& p) { encode_place(out, p); });
  out.put_u32(finding.place_count);
}

// Holds two spans of different form: the place's own, always written, and the cover, which may be
// absent.
void encode_found_place(WireSerializer& out, const FoundPlace& found) {
  encode_span(out, found.span);
  encode_found_state(out, found.state);
  put_optional_string(out, found.token);
  put_optional_span(out, found.cover);
  encode_kind(out, found.kind);
}

void encode_layer_count(WireSerializer& out, const LayerCount& layer) {
  encode_source(out, layer.source);
  out.put_string(layer.pack);
  out.put_u32(layer.count);
}

// The three counts are all u32, so only their order tells them apart. The list of layers comes
// between them and the vault state.
void encode_scan_report(WireSerializer& out, const ScanReport& report) {
  out.put_u32(report.protected_findings);
  out.put_u32(report.waiting_findings);
  out.put_u32(report.normal_words);
  out.put_list(report.layers, [&](const LayerCount& l) { encode_layer_count(out, l); });
  encode_vault_state(out, report.vault_state);
}

// The revision is the second number here and in encode_switch_outcome; the first number differs in
// meaning.
void encode_rescan_outcome(WireSerializer& out, const RescanOutcome& outcome) {
  put_u32_pair(out, outcome.missed, outcome.revision);
}

void encode_switch_outcome(WireSerializer& out, const SwitchOutcome& outcome) {
  put_u32_pair(out, outcome.tokens, outcome.revision);
}

void encode_protect_outcome(WireSerializer& out, const ProtectOutcome& outcome) {
  // The tag is the alternative's index, so the order of the variant's type list is part of the
  // wire format.
  out.put_tag(static_cast<std::int32_t>(outcome.index()));
  std::visit([&](const auto& variant) { put_protect_fields(out, variant); }, outcome);
}

void encode_undo_outcome(WireSerializer& out, const UndoOutcome& outcome) {
  out.put_tag(static_cast<std::int32_t>(outcome.index()));
  std::visit([&](const auto& variant) { put_undo_fields(out, variant); }, outcome);
}

// Thirteen fields, with the optional numbers and the reach among fields that are always present.
void encode_explanation(WireSerializer& out, const Explanation& explanation) {
  out.put_string(explanation.why);
  put_strings(out, explanation.details);
  encode_kind(out, explanation.kind);
  encode_scope(out, explanation.scope);
  out.put_string(explanation.where_it_applies);
  out.put_bool(explanation.decided_by_you);
  out.put_string(explanation.token);
  // The one 64-bit number in these records; reading it as a u32 would shift every field after it.
  out.put_u64(explanation.taught_on);
  // Entity and value have the same type and stand side by side, so exchanging them would still
  // decode, with each number taken for the other.
  put_optional_u32(out, explanation.entity);
  put_optional_u32(out, explanation.value);
  put_strings(out, explanation.other_spellings);
  out.put_u32(explanation.places);
  out.put_optional(explanation.reach, [&](TaughtReach r) { encode_taught_reach(out, r); });
}

// The kind is always written, even for a blank selection, while the source is optional. No field
// is left out on account of blank, so the layout is the same for every selection.
void encode_selection_view(WireSerializer& out, const SelectionView& view) {
  out.put_bool(view.blank);
  encode_kind(out, view.kind);
  out.put_u32(view.occurrences);
  put_strings(out, view.tokens);
  out.put_optional(view.source, [&](Source s) { encode_source(out, s); });
  out.put_string(view.reason);
  put_strings(out, view.holders);
  // Three forms of span follow one another: a list, a single one that is always present, and an
  // optional one.
  put_spans(out, view.protected_spans);
  encode_span(out, view.span);
  put_optional_span(out, view.word_before);
  out.put_bool(view.on_token);
}

// Three numbers of one type with nothing to tell them apart but their order: lines, protected
// cells, open cells.
void encode_line_selection(WireSerializer& out, const LineSelection& selection) {
  out.put_u32(selection.lines);
  out.put_u32(selection.protected_cells);
  out.put_u32(selection.open_cells);
}

void encode_token_row(WireSerializer& out, const TokenRow& row) {
  out.put_string(row.token);
  encode_kind(out, row.kind);
  encode_scope(out, row.scope);
  encode_source(out, row.source);
  out.put_bool(row.decided_by_you);
  out.put_string(row.detail);
}

// Carries the value and its spellings themselves, where encode_revealed_token sends only the token
// and the time left.
void encode_revealed_value(WireSerializer& out, const RevealedValue& revealed) {
  out.put_string(revealed.token);
  out.put_string(revealed.value);
  put_strings(out, revealed.spellings);
  out.put_u32(revealed.remaining_ms);
}

void encode_revealed_token(WireSerializer& out, const RevealedToken& revealed) {
  out.put_string(revealed.token);
  out.put_u32(revealed.remaining_ms);
}

// The entity and the value may each be absent on their own; the remaining time is written in
// either case.
void encode_reveal_state(WireSerializer& out, const RevealState& state) {
  put_optional_u32(out, state.entity);
  put_optional_u32(out, state.value);
  out.put_u32(state.remaining_ms);
}

// The excerpts go out as a list of their own, and nothing here ties its length to the two counts
// before it.
void encode_name_candidate(WireSerializer& out, const NameCandidate& candidate) {
  out.put_string(candidate.word);
  out.put_bool(candidate.family);
  out.put_u32(candidate.places);
  out.put_u32(candidate.pages);
  put_strings(out, candidate.excerpts);
  out.put_string(candidate.reason);
}

Span decode_span(WireDeserializer& in) {
  // Start is read in a statement of its own, so it surely takes the first number: 5 then 9 gives a
  // span from 5 to 9.
  const std::uint32_t start = in.read_u32();
  return Span{start, in.read_u32()};
}

ReportSubject decode_report_subject(WireDeserializer& in) {
  // Only tag 1 leads to the refused file; a tag the reader refused falls into this branch too, so
  // the reader's failure must be checked before the subject is used.
  if (in.read_tag("ReportSubject", 2) != 1) return ImportedSubject{in.read_u32()};
  RefusedSubject refused;
  refused.name = in.read_string();
  refused.bytes = in.read_u32();
  // Read last, with its own tag, so it can fail after the name and size were read well.
  refused.refusal = decode_refusal(in);
  return refused;
}

}  // namespace quillet
