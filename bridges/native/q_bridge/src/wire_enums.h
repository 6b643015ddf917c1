// The enums on the wire: each is its index in declaration order, which the
// core's enums keep. The UI sends Kind, Scope, FindingAnswer, EntityKind,
// Policy and UserNameKind as arguments; a reader refuses an index the enum does not
// have and names the enum and the index.
#pragma once

#include "types/kinds.h"
#include "wire_deserializer.h"
#include "wire_serializer.h"
#include "ops/document/answer_finding.h"
#include "ops/bench.h"
#include "ops/document/find_in_document.h"
#include "ops/taught/taught_reach.h"
#include "ops/taught/user_names.h"
#include "providers/provider.h"
#include "providers/provider_rows.h"
#include "tokens/restore_segments.h"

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
void encode_entity_kind(WireSerializer& out, EntityKind value);
void encode_policy(WireSerializer& out, Policy value);
void encode_user_name_kind(WireSerializer& out, UserNameKind value);
void encode_knowledge_source(WireSerializer& out, KnowledgeSource value);
void encode_piece(WireSerializer& out, Piece value);
void encode_credential_state(WireSerializer& out, CredentialState value);
void encode_model_capability(WireSerializer& out, ModelCapability value);

Kind decode_kind(WireDeserializer& in);
Scope decode_scope(WireDeserializer& in);
FindingAnswer decode_finding_answer(WireDeserializer& in);
EntityKind decode_entity_kind(WireDeserializer& in);
Policy decode_policy(WireDeserializer& in);
UserNameKind decode_user_name_kind(WireDeserializer& in);
DocumentKind decode_document_kind(WireDeserializer& in);

}  // namespace quillet
