/*
 * Builds display rows from vault records. A record stores only a profile id, so each row builder
 * looks the name up in the same model and stores both. The rows own copies of their text and do
 * not refer back to the model.
 */
#include "ops/taught/taught_rows.h"

#include "platform/checked_math.h"

#include <algorithm>

namespace quillet {

std::optional<std::string> profile_name_of(const VaultModel& model,
                                           const std::optional<std::string>& profile) {
  if (!profile) return std::nullopt;
  auto it = std::find_if(model.profiles.begin(), model.profiles.end(),
                         [&](const Profile& p) { return p.id == *profile; });
  if (it == model.profiles.end()) return std::nullopt;
  return it->name;
}

TaughtValueRow taught_value_row(const VaultModel& model, const Identity& identity,
                                const VaultValue& value) {
  TaughtValueRow row;
  row.identity = identity.number;
  row.identity_name = identity.name;
  row.number = value.number;
  row.kind = value.kind;
  row.profile = identity.profile;
  // The id is copied even when no profile has it, so a row can carry a profile without a
  // profile_name.
  row.profile_name = profile_name_of(model, identity.profile);
  row.alias_count = saturated_count(value.aliases.size());
  row.taught = value.taught;
  // A profile named "Clinic" ends the note with "Scope: Clinic."; without a name it ends with
  // "Scope: Everywhere."
  row.note = "You taught Quillet this value. Scope: " +
             row.profile_name.value_or(std::string(kEverywhere)) + ".";
  return row;
}

TaughtExceptionRow taught_exception_row(const VaultModel& model,
                                        const TaughtException& exception) {
  TaughtExceptionRow row;
  row.number = exception.number;
  row.text = exception.text;
  row.kind = exception.kind;
  row.profile = exception.profile;
  row.profile_name = profile_name_of(model, exception.profile);
  row.taught = exception.taught;
  row.note = "This value is excluded in " +
             row.profile_name.value_or(std::string(kEverywhere)) + ".";
  return row;
}

LabelRuleRow label_rule_row(const VaultModel& model, const LabelRule& rule) {
  // Filled by position, so the order must follow the fields of LabelRuleRow. The profile id and
  // its name have the same type, and swapping them would still compile.
  return {rule.number, rule.text, rule.kind, rule.profile, profile_name_of(model, rule.profile),
          rule.taught};
}

bool in_profile_scope(const std::optional<std::string>& profile,
                      const std::optional<std::string>& asked) {
  // The two absence tests must stand before the comparison, which dereferences both optionals.
  return !asked || !profile || *profile == *asked;
}

}  // namespace quillet
