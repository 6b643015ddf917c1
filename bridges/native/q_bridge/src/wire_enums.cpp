/*
 * Gives each core enum a named encoder, and those that the UI sends a decoder as well, all resting
 * on two templates. Writing casts the value to its index unchecked. Reading passes the enum's name
 * and its number of values to the reader, which checks the index against them. The core's
 * declaration order is therefore the wire format.
 */
#include "wire_enums.h"

#include <cstdint>

namespace quillet {
namespace {

// Takes the value on trust: a number outside the enum would be written as it is.
template <class Enum>
void put(WireSerializer& out, Enum value) {
  out.put_enum(static_cast<std::int32_t>(value));
}

// The value after `Last` is the enum's count.
template <class Enum, Enum Last>
Enum read(WireDeserializer& in, std::string_view name) {
  // Works only if Last is the highest value and the values run from 0 without gaps. If Last is 4,
  // the count is 5 and indexes 0 to 4 pass.
  return static_cast<Enum>(in.read_enum(name, static_cast<std::int32_t>(Last) + 1));
}

}  // namespace

void encode_kind(WireSerializer& out, Kind value) { put(out, value); }
void encode_scope(WireSerializer& out, Scope value) { put(out, value); }
void encode_source(WireSerializer& out, Source value) { put(out, value); }
void encode_mark_state(WireSerializer& out, MarkState value) { put(out, value); }
void encode_scan_origin(WireSerializer& out, ScanOrigin value) { put(out, value); }
void encode_found_state(WireSerializer& out, FoundState value) { put(out, value); }
void encode_document_kind(WireSerializer& out, DocumentKind value) { put(out, value); }
void encode_finding_answer(WireSerializer& out, FindingAnswer value) { put(out, value); }
void encode_taught_reach(WireSerializer& out, TaughtReach value) { put(out, value); }
// Written but not read back here, so no last value is named for it, and a value added at its end
// needs no change in this file.
void encode_vault_state(WireSerializer& out, VaultState value) { put(out, value); }
void encode_entity_kind(WireSerializer& out, EntityKind value) { put(out, value); }
void encode_policy(WireSerializer& out, Policy value) { put(out, value); }
void encode_user_name_kind(WireSerializer& out, UserNameKind value) { put(out, value); }
void encode_knowledge_source(WireSerializer& out, KnowledgeSource value) { put(out, value); }
void encode_piece(WireSerializer& out, Piece value) { put(out, value); }
void encode_credential_state(WireSerializer& out, CredentialState value) { put(out, value); }
void encode_model_capability(WireSerializer& out, ModelCapability value) { put(out, value); }

// Custom must stay the last Kind. One declared after it would be refused on reading until it is
// named here, though encode_kind would already send it.
Kind decode_kind(WireDeserializer& in) { return read<Kind, Kind::Custom>(in, "Kind"); }
Scope decode_scope(WireDeserializer& in) { return read<Scope, Scope::Always>(in, "Scope"); }
// KeepWaiting sets the upper limit here; an answer declared after it has to replace it as the
// template argument.
FindingAnswer decode_finding_answer(WireDeserializer& in) {
  return read<FindingAnswer, FindingAnswer::KeepWaiting>(in, "FindingAnswer");
}
// This is EntityKind's own Custom, not Kind's: the two enums have separate counts, and an index
// from one must not be read as the other.
EntityKind decode_entity_kind(WireDeserializer& in) {
  return read<EntityKind, EntityKind::Custom>(in, "EntityKind");
}
Policy decode_policy(WireDeserializer& in) { return read<Policy, Policy::Manual>(in, "Policy"); }
UserNameKind decode_user_name_kind(WireDeserializer& in) {
  return read<UserNameKind, UserNameKind::Company>(in, "UserNameKind");
}
// Pdf bounds the range, so a document kind added after it must be named here before it can be
// read.
DocumentKind decode_document_kind(WireDeserializer& in) {
  return read<DocumentKind, DocumentKind::Pdf>(in, "DocumentKind");
}

}  // namespace quillet
