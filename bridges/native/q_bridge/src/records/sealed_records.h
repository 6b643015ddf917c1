// The bridged types with variants, written by hand: each is its tag, then
// the fields of its variant in order. What protecting and taking back did,
// the outcome of opening the vault, how a turn's answer came and what it
// was about, and what an import report is about.
#pragma once

#include "records/core_records.h"
#include "wire_deserializer.h"
#include "wire_serializer.h"

namespace quillet {

void encode_protect_outcome(WireSerializer& out, const ProtectOutcome& outcome);
void encode_undo_outcome(WireSerializer& out, const UndoOutcome& outcome);
// Its one variant, unlocked, with the two counts.
void encode_vault_unlock_outcome(WireSerializer& out, const VaultUnlockOutcome& outcome);
void encode_turn_via(WireSerializer& out, const TurnVia& via);
void encode_turn_document(WireSerializer& out, const TurnDocument& document);

// Tags 0 to 2; any other is refused as a variant not implemented.
TurnVia decode_turn_via(WireDeserializer& in);
TurnDocument decode_turn_document(WireDeserializer& in);
// Tag 0 an open document's number, tag 1 a refused file's name, size and
// refusal; an unknown tag, here or of the refusal, fails as an unknown variant.
ReportSubject decode_report_subject(WireDeserializer& in);

}  // namespace quillet
