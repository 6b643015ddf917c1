// What the vault holds and what the user taught it, as the UI reads it:
// identities and values, forget plans, taught rows and rules, names and name
// lists, profiles, packs, languages, kinds, the outcome of opening the vault,
// and the settings, which also come back from the UI whole.
//
// Each record is its fields in order, nothing between; encoding cannot fail.
#pragma once

#include "wire_deserializer.h"
#include "wire_enums.h"
#include "wire_serializer.h"

#include "types/kinds.h"
#include "ops/taught/forgetting.h"
#include "ops/snapshots/kind_rows.h"
#include "ops/taught/label_rules.h"
#include "ops/taught/profiles.h"
#include "ops/taught/rule_sets.h"
#include "ops/taught/settings.h"
#include "ops/taught/taught_rows.h"
#include "ops/taught/name_list_import.h"
#include "ops/taught/user_lists.h"
#include "ops/taught/user_name_rows.h"
#include "ops/taught/vault_lifecycle.h"
#include "ops/taught/vault_views.h"
#include "scanner/registry.h"

namespace quillet {

// ---- Identities and values ----
void encode_value_row(WireSerializer& out, const ValueRow& row);
void encode_entity_card(WireSerializer& out, const EntityCard& card);
void encode_entity_row(WireSerializer& out, const EntityRow& row);
void encode_forget_plan(WireSerializer& out, const ForgetPlan& plan);
// Its one variant, unlocked, with the two counts.
void encode_vault_unlock_outcome(WireSerializer& out, const VaultUnlockOutcome& outcome);
void encode_kind_row(WireSerializer& out, const KindRow& row);

// ---- Rules and things taught ----
void encode_taught_value_row(WireSerializer& out, const TaughtValueRow& row);
void encode_taught_exception_row(WireSerializer& out, const TaughtExceptionRow& row);
void encode_label_rule_row(WireSerializer& out, const LabelRuleRow& row);
void encode_rule_set_row(WireSerializer& out, const RuleSetRow& row);
void encode_taught_name_row(WireSerializer& out, const TaughtNameRow& row);

// ---- Names and name lists ----
void encode_user_name_row(WireSerializer& out, const UserNameRow& row);
void encode_user_list_row(WireSerializer& out, const UserListRow& row);
void encode_name_import(WireSerializer& out, const NameImport& result);

// ---- Profiles, packs and languages ----
void encode_profile_row(WireSerializer& out, const ProfileRow& row);
void encode_pack_row(WireSerializer& out, const PackRow& row);
void encode_language_row(WireSerializer& out, const LanguageRow& row);

// ---- Settings ----
void encode_settings(WireSerializer& out, const Settings& settings);
// All twelve fields are read; the last two are the core's to compute, so
// they come back at their defaults whatever the UI sent.
Settings decode_settings(WireDeserializer& in);

}  // namespace quillet
