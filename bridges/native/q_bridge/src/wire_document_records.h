// The records with which the core describes one open document to the UI:
// its text and marks, findings, search places, what protecting and taking
// back did, explanations, selections, tokens and reveals, name candidates and
// the counts after a scan. Every offset in them is already in UTF-16 units of
// its text: the operation that built the record converted it, and failed with
// badSpan where it could not, so nothing here converts or guesses.
#pragma once

#include "types/span.h"
#include "documents/report.h"
#include "wire_deserializer.h"
#include "wire_serializer.h"
#include "ops/document/document_views.h"
#include "ops/document/explain.h"
#include "ops/document/find_in_document.h"
#include "ops/document/inspect_selection.h"
#include "ops/document/line_selection.h"
#include "ops/document/name_candidates.h"
#include "ops/document/protect_outcome.h"
#include "ops/taught/revealed_value.h"
#include "ops/document/reveals.h"
#include "ops/document/scanning.h"
#include "ops/document/switch_reading.h"
#include "ops/document/taking_back.h"
#include "ops/document/token_rows.h"
#include "ops/snapshots/workspace_snapshot.h"

namespace quillet {

void encode_span(WireSerializer& out, const Span& span);
void encode_place(WireSerializer& out, const Place& place);
void encode_mark(WireSerializer& out, const Mark& mark);
void encode_document_view(WireSerializer& out, const DocumentView& view);
void encode_entered_text(WireSerializer& out, const EnteredText& entered);
void encode_finding(WireSerializer& out, const Finding& finding);
void encode_found_place(WireSerializer& out, const FoundPlace& found);
void encode_layer_count(WireSerializer& out, const LayerCount& layer);
void encode_scan_report(WireSerializer& out, const ScanReport& report);
void encode_rescan_outcome(WireSerializer& out, const RescanOutcome& outcome);
void encode_switch_outcome(WireSerializer& out, const SwitchOutcome& outcome);
void encode_protect_outcome(WireSerializer& out, const ProtectOutcome& outcome);
void encode_undo_outcome(WireSerializer& out, const UndoOutcome& outcome);
void encode_explanation(WireSerializer& out, const Explanation& explanation);
// Eleven fields in the core record's order: its vault holders stand in the
// seventh, and whether the selection stands on a token in the last.
void encode_selection_view(WireSerializer& out, const SelectionView& view);
void encode_line_selection(WireSerializer& out, const LineSelection& selection);
void encode_token_row(WireSerializer& out, const TokenRow& row);
void encode_revealed_value(WireSerializer& out, const RevealedValue& revealed);
void encode_revealed_token(WireSerializer& out, const RevealedToken& revealed);
void encode_reveal_state(WireSerializer& out, const RevealState& state);
void encode_name_candidate(WireSerializer& out, const NameCandidate& candidate);

// Two u32 as they come; whether the operation can use them is its own check.
Span decode_span(WireDeserializer& in);
// Tag 0 an open document's number, tag 1 a refused file's name, size and
// refusal; an unknown tag, here or of the refusal, fails as an unknown variant.
ReportSubject decode_report_subject(WireDeserializer& in);

}  // namespace quillet
