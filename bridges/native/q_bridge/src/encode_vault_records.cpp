/*
 * Writes the vault's values and identities, the taught rules and names, the language packs and the
 * settings, one put call per field in wire order. Kinds, policies and sources go through encoders
 * of their own, and optional texts through put_optional_string. Nearly all of it only goes out;
 * the settings also come back, through decode_settings, so their two functions must change
 * together.
 */
#include "encode_vault_records.h"

#include "wire_record_parts.h"

namespace quillet {

// Tells of a value by its id, kind, alias count and policy; the text of the value is not part of
// the row.
void encode_value_row(WireSerializer& out, const ValueRow& row) {
  out.put_u32(row.id);
  encode_kind(out, row.kind);
  out.put_u32(row.aliases);
  encode_policy(out, row.policy);
}

// Begins with the same four fields as encode_entity_row, but then lists the values themselves
// where the row gives only their number and a policy summary.
void encode_entity_card(WireSerializer& out, const EntityCard& card) {
  out.put_u32(card.id);
  encode_entity_kind(out, card.kind);
  out.put_string(card.name);
  put_optional_string(out, card.profile);
  out.put_list(card.values, [&out](const ValueRow& row) { encode_value_row(out, row); });
}

void encode_entity_row(WireSerializer& out, const EntityRow& row) {
  out.put_u32(row.id);
  encode_entity_kind(out, row.kind);
  out.put_string(row.name);
  put_optional_string(out, row.profile);
  out.put_u32(row.values);
  out.put_string(row.policy_summary);
}

// Three u32 counts and then three string lists, all told apart by position alone. An empty list
// must still be written, or the next list would be read in its place.
void encode_forget_plan(WireSerializer& out, const ForgetPlan& plan) {
  out.put_string(plan.text);
  out.put_u32(plan.values);
  out.put_u32(plan.spellings);
  out.put_u32(plan.emptied_identities);
  put_strings(out, plan.profiles);
  put_strings(out, plan.unchanged);
  put_strings(out, plan.still_known_by);
}

void encode_vault_unlock_outcome(WireSerializer& out, const VaultUnlockOutcome& outcome) {
  // The outcome is written as a variant with the constant tag 0, though the struct has no
  // alternatives here. The reader must take the tag before the two counts.
  out.put_tag(0);
  out.put_u32(outcome.identities);
  out.put_u32(outcome.values);
}

void encode_kind_row(WireSerializer& out, const KindRow& row) {
  encode_kind(out, row.kind);
  out.put_string(row.name);
  out.put_bool(row.flag);
}

// Holds two numbers: the identity the value belongs to, and after the identity's name the value's
// own number. The profile's id and name are separate optionals, each written even when it is
// empty.
void encode_taught_value_row(WireSerializer& out, const TaughtValueRow& row) {
  out.put_u32(row.identity);
  out.put_string(row.identity_name);
  out.put_u32(row.number);
  encode_kind(out, row.kind);
  put_optional_string(out, row.profile);
  put_optional_string(out, row.profile_name);
  out.put_u32(row.alias_count);
  out.put_u64(row.taught);
  out.put_string(row.note);
  encode_knowledge_source(out, row.source);
}

// Ends like a taught value, with profile, profile name, time, note and source, but has no alias
// count before the time. The two rows therefore need separate decoders.
void encode_taught_exception_row(WireSerializer& out, const TaughtExceptionRow& row) {
  out.put_u32(row.number);
  out.put_string(row.text);
  encode_kind(out, row.kind);
  put_optional_string(out, row.profile);
  put_optional_string(out, row.profile_name);
  out.put_u64(row.taught);
  out.put_string(row.note);
  encode_knowledge_source(out, row.source);
}

// Stops at the time: unlike the two rows above, a label rule carries neither note nor source.
void encode_label_rule_row(WireSerializer& out, const LabelRuleRow& row) {
  out.put_u32(row.number);
  out.put_string(row.label);
  encode_kind(out, row.kind);
  put_optional_string(out, row.profile);
  put_optional_string(out, row.profile_name);
  out.put_u64(row.taught);
}

void encode_rule_set_row(WireSerializer& out, const RuleSetRow& row) {
  out.put_string(row.code);
  out.put_string(row.name);
  out.put_u32(row.keywords);
}

void encode_taught_name_row(WireSerializer& out, const TaughtNameRow& row) {
  out.put_u32(row.number);
  out.put_string(row.name);
  out.put_bool(row.family);
  put_optional_string(out, row.profile);
  out.put_u64(row.taught);
}

// The entity is an optional number, so a name that belongs to no entity can be told from one that
// belongs to entity 0.
void encode_user_name_row(WireSerializer& out, const UserNameRow& row) {
  out.put_u32(row.number);
  put_optional_u32(out, row.entity);
  out.put_string(row.name);
  encode_user_name_kind(out, row.kind);
  out.put_bool(row.always);
  put_optional_string(out, row.profile);
  out.put_u64(row.taught);
  out.put_string(row.language);
}

void encode_user_list_row(WireSerializer& out, const UserListRow& row) {
  out.put_string(row.language);
  out.put_u32(row.names);
  out.put_u32(row.values);
  out.put_bool(row.enabled);
}

// The count of values comes after the list of problems, not beside the three counts at the start,
// so it can only be reached by reading that list through.
void encode_name_import(WireSerializer& out, const NameImport& result) {
  out.put_u32(result.added);
  out.put_u32(result.already_known);
  out.put_u32(result.refused);
  put_strings(out, result.problems);
  out.put_u32(result.values);
  put_strings(out, result.columns_not_used);
}

void encode_profile_row(WireSerializer& out, const ProfileRow& row) {
  out.put_string(row.id);
  out.put_string(row.name);
  put_strings(out, row.languages);
}

void encode_pack_row(WireSerializer& out, const PackRow& row) {
  out.put_string(row.code);
  out.put_string(row.name);
  out.put_string(row.locale);
  out.put_string(row.version);
  put_strings(out, row.detector_labels);
  out.put_string(row.attribution);
  out.put_u32(row.given_names);
  out.put_u32(row.family_names);
}

void encode_language_row(WireSerializer& out, const LanguageRow& row) {
  out.put_string(row.code);
  out.put_string(row.name);
  out.put_bool(row.has_rules);
}

// The twelve fields here must match the twelve reads in decode_settings in order and type. Four
// flags follow the first number, and swapping two of them would show up only as settings that
// change places.
void encode_settings(WireSerializer& out, const Settings& settings) {
  out.put_u32(settings.original_pane_percent);
  out.put_bool(settings.columns_in_step);
  out.put_bool(settings.safe_column_open);
  out.put_bool(settings.review_panel_wide);
  out.put_bool(settings.scan_on_import);
  out.put_u32(settings.reveal_seconds);
  out.put_u32(settings.auto_lock_minutes);
  out.put_string(settings.pack_id);
  out.put_string(settings.language);
  out.put_bool(settings.first_run_completed);
  out.put_bool(settings.this_run_only);
  put_optional_string(out, settings.vault_location);
}

// Takes in all twelve fields but fills ten. this_run_only and vault_location keep the values a
// default Settings has, whatever the UI sends for them.
Settings decode_settings(WireDeserializer& in) {
  Settings settings;
  settings.original_pane_percent = in.read_u32();
  settings.columns_in_step = in.read_bool();
  settings.safe_column_open = in.read_bool();
  settings.review_panel_wide = in.read_bool();
  settings.scan_on_import = in.read_bool();
  settings.reveal_seconds = in.read_u32();
  settings.auto_lock_minutes = in.read_u32();
  settings.pack_id = in.read_string();
  settings.language = in.read_string();
  settings.first_run_completed = in.read_bool();
  // Reads this_run_only and drops it. Without this read, its byte would be taken for the start of
  // the vault location.
  in.read_bool();
  // Reads the optional vault location and drops it, so that the input stands after the whole
  // record and whatever follows decodes correctly.
  in.read_optional([&in] { return in.read_string(); });
  return settings;
}

}  // namespace quillet
