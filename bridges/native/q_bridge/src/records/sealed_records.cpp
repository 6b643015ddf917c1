/*
 * Writes the sealed types as a tag and the fields of the variant held, and reads three of them
 * back. The protect and undo outcomes pick their fields by overload through std::visit, while the
 * two turn types test for the single variant that carries any. The decoders name the tags as
 * literal numbers, so they must follow the order of the alternatives, which is what the encoders
 * write.
 */
#include "records/sealed_records.h"

#include "generated_records.h"
#include "records/error_records.h"

#include <cstdint>
#include <string>
#include <variant>

namespace quillet {
namespace {

// The alternative's position is its wire tag; adding one anywhere but at the end renumbers those
// after it.
void put_tag_of(WireSerializer& out, const auto& variant) {
  out.put_tag(static_cast<std::int32_t>(variant.index()));
}

// This overload set has no catch-all template, so a new alternative without an overload stops the
// build at std::visit.
void put_protect_fields(WireSerializer& out, const protect_outcome::Applied& v) {
  out.put_string(v.token);
  out.put_u32(v.places);
}
void put_protect_fields(WireSerializer& out, const protect_outcome::AlreadyProtected& v) {
  out.put_string(v.token);
  encode_source(out, v.source);
  out.put_string(v.source_detail);
}
void put_protect_fields(WireSerializer& out, const protect_outcome::BelongsToEntity& v) {
  out.put_string(v.entity);
  out.put_string(v.token);
}
void put_protect_fields(WireSerializer& out, const protect_outcome::Snapped& v) {
  out.put_list(v.spans, [&out](const Span& s) { encode_span(out, s); });
}
void put_protect_fields(WireSerializer& out, const protect_outcome::StandsOnAToken& v) {
  out.put_string(v.token);
}

// Empty but needed: std::visit must find an overload for every alternative, even one that is its
// tag alone.
void put_undo_fields(WireSerializer&, const undo_outcome::NothingToUndo&) {}
void put_undo_fields(WireSerializer& out, const undo_outcome::Undone& v) {
  out.put_list(v.tokens, [&out](const std::string& token) { out.put_string(token); });
  out.put_u32(v.places);
  out.put_optional(v.created_entity, [&out](const std::string& name) { out.put_string(name); });
}

}  // namespace

void encode_protect_outcome(WireSerializer& out, const ProtectOutcome& outcome) {
  put_tag_of(out, outcome);
  std::visit([&](const auto& variant) { put_protect_fields(out, variant); }, outcome);
}

void encode_undo_outcome(WireSerializer& out, const UndoOutcome& outcome) {
  put_tag_of(out, outcome);
  std::visit([&](const auto& variant) { put_undo_fields(out, variant); }, outcome);
}

// The outcome is a plain struct, not a std::variant, so it has no index to write and the tag is a
// literal 0.
void encode_vault_unlock_outcome(WireSerializer& out, const VaultUnlockOutcome& outcome) {
  out.put_tag(0);
  out.put_u32(outcome.identities);
  out.put_u32(outcome.values);
}

// Only Through adds fields; for the others the tag is the whole record.
void encode_turn_via(WireSerializer& out, const TurnVia& via) {
  put_tag_of(out, via);
  if (const auto* through = std::get_if<turn_via::Through>(&via)) {
    out.put_string(through->provider);
    out.put_string(through->model);
  }
}

void encode_turn_document(WireSerializer& out, const TurnDocument& document) {
  put_tag_of(out, document);
  if (const auto* named = std::get_if<turn_document::Named>(&document)) {
    out.put_string(named->name);
  }
}

// Case numbers must match the variant's index order used by encode_turn_via. Tag 0 shares the
// default branch with a refused tag, so the result alone does not show a failure; the reader does.
TurnVia decode_turn_via(WireDeserializer& in) {
  switch (in.read_tag("TurnVia", 3)) {
    case 1:
      return turn_via::Pasted{};
    case 2: {
      // Provider is read before model, the order in which encode_turn_via writes them.
      std::string provider = in.read_string();
      std::string model = in.read_string();
      return turn_via::Through{std::move(provider), std::move(model)};
    }
    default:
      return turn_via::NotRecorded{};
  }
}

// As in decode_turn_via, NotRecorded stands both for tag 0 and for a tag the reader refused.
TurnDocument decode_turn_document(WireDeserializer& in) {
  switch (in.read_tag("TurnDocument", 3)) {
    case 1:
      return turn_document::Typed{};
    case 2:
      return turn_document::Named{in.read_string()};
    default:
      return turn_document::NotRecorded{};
  }
}

ReportSubject decode_report_subject(WireDeserializer& in) {
  // Every tag but 1 takes this branch, a refused one included, so the subject returned means
  // something only if the reader has not failed.
  if (in.read_tag("ReportSubject", 2) != 1) return ImportedSubject{in.read_u32()};
  RefusedSubject refused;
  refused.name = in.read_string();
  refused.bytes = in.read_u32();
  // The refusal comes last and starts with its own tag, which is checked apart from the subject's.
  refused.refusal = decode_refusal(in);
  return refused;
}

}  // namespace quillet
