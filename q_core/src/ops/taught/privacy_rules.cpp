/*
 * Gathers the taught values, exceptions and label rules that apply to a profile, together with the
 * built-in rule sets, into one snapshot. The outer function refuses a vault that is not unlocked,
 * then reads the model and the revision in a single slot.run step, so that both describe the same
 * state.
 */
#include "ops/taught/privacy_rules.h"

#include "ops/vault_access.h"

#include <algorithm>

namespace quillet {

Result<PrivacyRulesSnapshot> privacy_rules_snapshot(std::optional<std::string> profile,
                                                    StoreSlot& slot) {
  if (vault_state(slot) != VaultState::Unlocked) return fail(api_error::VaultLocked{});
  return slot.run(
      [&](Store& s) { return privacy_rules_in_vault(s.vault, profile, s.revision); });
}

Result<PrivacyRulesSnapshot> privacy_rules_in_vault(Vault& vault,
                                                    const std::optional<std::string>& profile,
                                                    std::uint32_t revision) {
  auto read = vault_read(vault);
  if (!read) return fail(std::move(read.error()));
  const VaultModel& m = **read;
  PrivacyRulesSnapshot snapshot;
  snapshot.revision = revision;
  snapshot.profile = profile;
  // The scope is tested on the identity, so its values are taken or left out together.
  for (const auto& identity : m.identities)
    if (in_profile_scope(identity.profile, profile))
      for (const auto& value : identity.values)
        snapshot.taught_values.push_back(taught_value_row(m, identity, value));
  for (const auto& exception : m.exceptions)
    if (in_profile_scope(exception.profile, profile))
      snapshot.taught_exceptions.push_back(taught_exception_row(m, exception));
  for (const auto& rule : m.label_rules)
    if (in_profile_scope(rule.profile, profile))
      snapshot.label_rules.push_back(label_rule_row(m, rule));
  std::stable_sort(snapshot.label_rules.begin(), snapshot.label_rules.end(),
                   [](const LabelRuleRow& a, const LabelRuleRow& b) { return a.number > b.number; });
  // Added whole, whatever the profile.
  snapshot.rule_sets = rule_sets();
  if (profile) {
    auto p = std::find_if(m.profiles.begin(), m.profiles.end(),
                          [&](const Profile& x) { return x.id == *profile; });
    // An unknown id leaves the languages empty, while snapshot.profile still holds the id asked
    // for.
    if (p != m.profiles.end()) snapshot.profile_languages = label_rule_languages(p->languages);
  }
  return snapshot;
}

}  // namespace quillet
