/*
 * Composes the four snapshots from the record encoders of the conversation, provider, vault and
 * document files. Each function writes the revision and then walks its snapshot in a fixed order,
 * which the reader must follow exactly. Nested records go inline, so a change to a shared one,
 * such as the profile row, alters each snapshot that contains it.
 */
#include "encode_snapshots.h"

#include "encode_conversation_records.h"
#include "encode_provider_records.h"
#include "encode_vault_records.h"
#include "wire_document_records.h"
#include "wire_enums.h"
#include "wire_errors.h"
#include "wire_record_parts.h"

namespace quillet {
namespace {

// Shared by the home and the vault snapshot, so that their profile lists have the same form.
void put_profiles(WireSerializer& out, const std::vector<ProfileRow>& rows) {
  out.put_list(rows, [&out](const ProfileRow& row) { encode_profile_row(out, row); });
}

// Shared by the vault and the privacy rules snapshot, which both list taught values.
void put_taught_values(WireSerializer& out, const std::vector<TaughtValueRow>& rows) {
  out.put_list(rows, [&out](const TaughtValueRow& row) { encode_taught_value_row(out, row); });
}

}  // namespace

void encode_workspace_snapshot(WireSerializer& out, const WorkspaceSnapshot& snapshot) {
  out.put_u32(snapshot.revision);
  out.put_u32(snapshot.session);
  put_optional_string(out, snapshot.profile);
  out.put_u32(snapshot.document_revision);
  encode_scan_origin(out, snapshot.scan_origin);
  // Five u32 counts in a row, told apart only by their position; a count added among them shifts
  // the rest.
  out.put_u32(snapshot.protected_automatically);
  out.put_u32(snapshot.protected_by_you);
  out.put_u32(snapshot.need_your_word);
  out.put_u32(snapshot.normal);
  out.put_u32(snapshot.token_count);
  out.put_bool(snapshot.can_undo);
  out.put_list(snapshot.findings, [&out](const Finding& finding) { encode_finding(out, finding); });
  encode_document_view(out, snapshot.document);
  out.put_list(snapshot.tokens, [&out](const TokenRow& row) { encode_token_row(out, row); });
  // The payload and its handle are two separate optionals, so the encoding does not require both
  // to be present. A reader must check each one for itself.
  out.put_optional(snapshot.payload,
                   [&out](const PayloadView& view) { encode_payload_view(out, view); });
  out.put_optional(snapshot.payload_handle,
                   [&out](const PayloadHandle& handle) { encode_payload_handle(out, handle); });
  encode_vault_state(out, snapshot.vault_state);
  // The snapshot holds plain numbers; wrapping each in an AnswerId sends it through the same
  // encoder that a model answer uses for its id.
  out.put_list(snapshot.answers,
               [&out](std::uint32_t answer) { encode_answer_id(out, AnswerId{answer}); });
  encode_entered_text(out, snapshot.question);
  // An error here is data within the snapshot, not a failed call: it uses the ApiError encoding
  // but follows all the other fields, and is optional.
  out.put_optional(snapshot.trouble, [&out](const ApiError& error) { encode_api_error(out, error); });
}

// After the revision this starts like the vault snapshot, with vault state, identities, values and
// profiles. The two part after the profiles, so a decoder can share no more than that beginning.
void encode_home_snapshot(WireSerializer& out, const HomeSnapshot& snapshot) {
  out.put_u32(snapshot.revision);
  encode_vault_state(out, snapshot.vault_state);
  out.put_u32(snapshot.identities);
  out.put_u32(snapshot.values);
  put_profiles(out, snapshot.profiles);
  out.put_list(snapshot.packs, [&out](const PackRow& row) { encode_pack_row(out, row); });
  out.put_list(snapshot.providers,
               [&out](const ProviderFact& fact) { encode_provider_fact(out, fact); });
  encode_settings(out, snapshot.settings);
  out.put_list(snapshot.kinds, [&out](const KindRow& row) { encode_kind_row(out, row); });
}

void encode_vault_snapshot(WireSerializer& out, const VaultSnapshot& snapshot) {
  out.put_u32(snapshot.revision);
  encode_vault_state(out, snapshot.vault_state);
  out.put_u32(snapshot.identities);
  out.put_u32(snapshot.values);
  put_profiles(out, snapshot.profiles);
  put_taught_values(out, snapshot.taught_values);
  out.put_bool(snapshot.has_values);
  out.put_u32(snapshot.protected_words);
}

// The profile is optional and is written before the lists, whose rows can name a profile of their
// own.
void encode_privacy_rules_snapshot(WireSerializer& out, const PrivacyRulesSnapshot& snapshot) {
  out.put_u32(snapshot.revision);
  put_optional_string(out, snapshot.profile);
  put_taught_values(out, snapshot.taught_values);
  out.put_list(snapshot.taught_exceptions,
               [&out](const TaughtExceptionRow& row) { encode_taught_exception_row(out, row); });
  out.put_list(snapshot.label_rules,
               [&out](const LabelRuleRow& row) { encode_label_rule_row(out, row); });
  out.put_list(snapshot.rule_sets, [&out](const RuleSetRow& row) { encode_rule_set_row(out, row); });
  put_strings(out, snapshot.profile_languages);
  out.put_bool(snapshot.flag);
}

}  // namespace quillet
