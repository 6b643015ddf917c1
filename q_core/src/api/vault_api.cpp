// The vault and settings operations as the bridge calls them. The bodies
// raise the revision where the operation asks it; vault_lock, forget_plan
// and the calls that cannot fail are wrapped here.
#include "api/api.h"

#include "ops/taught/entities.h"
#include "ops/document/taught_exceptions.h"

namespace quillet::api {

// The number returned is the identity that the entity calls below take. The name is moved on,
// while rename_entity passes its name unmoved.
Result<std::uint32_t> create_entity(EntityKind kind, std::string name,
                                    std::optional<std::string> profile, StoreSlot& slot) {
  return quillet::create_entity(kind, std::move(name), std::move(profile), slot);
}

Result<void> rename_entity(std::uint32_t identity, std::string name, StoreSlot& slot) {
  return quillet::rename_entity(identity, name, slot);
}

// An empty profile is handed on as empty and is not treated here as a missing argument.
Result<void> move_entity(std::uint32_t identity, std::optional<std::string> profile,
                         StoreSlot& slot) {
  return quillet::move_entity(identity, std::move(profile), slot);
}

Result<void> delete_entity(std::uint32_t identity, StoreSlot& slot) {
  return quillet::delete_entity(identity, slot);
}

Result<std::vector<EntityRow>> entities(std::optional<std::string> profile, StoreSlot& slot) {
  return quillet::entities(std::move(profile), slot);
}

Result<EntityCard> entity(std::uint32_t identity, StoreSlot& slot) {
  return quillet::entity(identity, slot);
}

Result<std::vector<EntityRow>> search_vault(std::string query, StoreSlot& slot) {
  return quillet::search_vault(query, slot);
}

// The value number is optional in this call alone; deleting, aliasing and forgetting all need a
// known one. The wrapper does not test it, so the case of an empty number is settled in the body.
Result<std::uint32_t> set_value(std::uint32_t identity, std::optional<std::uint32_t> value,
                                Kind kind, std::string text, Policy policy, StoreSlot& slot) {
  return quillet::set_value(identity, value, kind, std::move(text), policy, slot);
}

Result<void> delete_value(std::uint32_t identity, std::uint32_t value, StoreSlot& slot) {
  return quillet::delete_value(identity, value, slot);
}

// The alias is moved into the body here, while remove_value_alias leaves its alias in place, so
// neither line can be copied over the other without checking.
Result<void> add_value_alias(std::uint32_t identity, std::uint32_t value, std::string alias,
                             StoreSlot& slot) {
  return quillet::add_value_alias(identity, value, std::move(alias), slot);
}

Result<void> remove_value_alias(std::uint32_t identity, std::uint32_t value, std::string alias,
                                StoreSlot& slot) {
  return quillet::remove_value_alias(identity, value, alias, slot);
}

// Shares its parameters and its result type with forget_value, so a caller can ask with identity
// 7, value 2 and everywhere true, show the plan, and then forget with the same three. Nothing is
// held between the two calls: the vault may change meanwhile, so the plan forget_value returns is
// the one to go by.
Result<ForgetPlan> forget_plan(std::uint32_t identity, std::uint32_t value, bool everywhere,
                               StoreSlot& slot) {
  return quillet::forget_plan(identity, value, everywhere, slot);
}

Result<ForgetPlan> forget_value(std::uint32_t identity, std::uint32_t value, bool everywhere,
                                StoreSlot& slot) {
  return quillet::forget_value(identity, value, everywhere, slot);
}

// The finding number means something only together with its session, so the two must come from the
// same document. The report comes back directly, as in answer_finding.
Result<ScanReport> teach_exception(std::uint32_t session, std::uint32_t finding, Scope scope,
                                   StoreSlot& slot) {
  return quillet::teach_exception(session, finding, scope, slot);
}

Result<void> forget_exception(std::uint32_t number, StoreSlot& slot) {
  return quillet::forget_exception(number, slot);
}

// The number returned is of the type forget_label_rule takes. Exceptions are forgotten by a number
// of the same type, so keep the two apart on the caller's side.
Result<std::uint32_t> teach_label_rule(std::string label, Kind kind,
                                       std::optional<std::string> profile, StoreSlot& slot) {
  return quillet::teach_label_rule(label, kind, std::move(profile), slot);
}

Result<void> forget_label_rule(std::uint32_t number, StoreSlot& slot) {
  return quillet::forget_label_rule(number, slot);
}

Result<std::vector<LabelRuleRow>> label_rules(StoreSlot& slot) {
  return quillet::label_rules(slot);
}

Result<std::vector<KindRow>> kinds() { return quillet::kinds(); }

// Profiles are addressed by text where entities have numbers, so the result is a string.
Result<std::string> create_profile(std::string name, std::optional<std::uint32_t> session,
                                   StoreSlot& slot) {
  return quillet::create_profile(name, session, slot);
}

// The profile comes first and its new name second. Both are strings, so the compiler will not
// catch them in the wrong order.
Result<void> rename_profile(std::string profile, std::string name, StoreSlot& slot) {
  return quillet::rename_profile(profile, name, slot);
}

Result<ProfileRow> set_profile_languages(std::string profile, std::vector<std::string> languages,
                                         StoreSlot& slot) {
  return quillet::set_profile_languages(profile, std::move(languages), slot);
}

Result<std::vector<ProfileRow>> profiles(StoreSlot& slot) { return quillet::profiles(slot); }

// Creating and unlocking give the same outcome type, so a caller can handle both in one place. The
// passphrase is this frame's own parameter and is passed on without becoming a plain string.
Result<VaultUnlockOutcome> vault_create_with_passphrase(SecretText passphrase, StoreSlot& slot) {
  return quillet::vault_create_with_passphrase(passphrase, slot);
}

Result<VaultUnlockOutcome> vault_unlock_with_passphrase(SecretText passphrase, StoreSlot& slot) {
  return quillet::vault_unlock_with_passphrase(passphrase, slot);
}

// The present passphrase goes before the wanted one. They share a type, so a swap would compile
// and offer the new passphrase as the present one.
Result<void> vault_change_passphrase(SecretText present, SecretText wanted, StoreSlot& slot) {
  return quillet::vault_change_passphrase(present, wanted, slot);
}

// The body's call stands on its own line because it yields no Result to return; the empty braces
// then report success, as in hide_value.
Result<void> vault_lock(StoreSlot& slot) {
  quillet::vault_lock(slot);
  return {};
}

Result<void> set_data_dir(std::string directory, StoreSlot& slot) {
  return quillet::set_data_dir(directory, slot);
}

Result<Settings> settings(StoreSlot& slot) { return quillet::settings(slot); }

// Takes a whole Settings record, so a caller that wants to change one field should start from what
// settings returned and alter that. Go on with the record this call returns, not with the one sent
// in.
Result<Settings> save_settings(Settings wanted, StoreSlot& slot) {
  return quillet::save_settings(wanted, slot);
}

}  // namespace quillet::api
