// The enums of an open document on the wire: each is its index in
// declaration order, which the core's enums keep. The UI sends Kind, Scope
// and FindingAnswer as arguments; a reader refuses an index the enum does not
// have and names the enum and the index.
#pragma once

#include "types/kinds.h"
#include "wire_deserializer.h"
#include "wire_serializer.h"
#include "ops/answer_finding.h"
#include "ops/bench.h"
#include "ops/find_in_document.h"
#include "ops/taught_reach.h"

namespace quillet {

void encode_kind(WireSerializer& out, Kind value);
void encode_scope(WireSerializer& out, Scope value);
void encode_source(WireSerializer& out, Source value);
void encode_mark_state(WireSerializer& out, MarkState value);
void encode_scan_origin(WireSerializer& out, ScanOrigin value);
void encode_found_state(WireSerializer& out, FoundState value);
void encode_document_kind(WireSerializer& out, DocumentKind value);
void encode_finding_answer(WireSerializer& out, FindingAnswer value);
void encode_taught_reach(WireSerializer& out, TaughtReach value);
void encode_vault_state(WireSerializer& out, VaultState value);

Kind decode_kind(WireDeserializer& in);
Scope decode_scope(WireDeserializer& in);
FindingAnswer decode_finding_answer(WireDeserializer& in);

}  // namespace quillet
