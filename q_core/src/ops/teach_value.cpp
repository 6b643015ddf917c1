/*
 * Adds a text to the vault as an always protected value of a learned identity, one for each
 * profile and one for no profile. The whole change runs inside one vault.update: it looks for the
 * spelling, finds or makes the identity, takes a value number and appends the value, and an error
 * on the way ends the change.
 */
#include "ops/teach_value.h"

#include "text/normalize.h"
#include "ops/scan_inputs.h"

#include <algorithm>
#include <cstdint>

namespace quillet {
namespace {

// Profiles must be equal, none matching only none: a spelling known without a profile does not
// stop the same text from being added for one profile.
bool reach_has_spelling(const VaultModel& model, const std::optional<std::string>& profile,
                        std::string_view text) {
  for (const auto& identity : model.identities) {
    if (identity.profile != profile) continue;
    for (const auto& value : identity.values)
      if (value_has_spelling(value, text)) return true;
  }
  return false;
}

// Value numbers come from one counter for the whole model, so the values of every identity count,
// not just those of the learned one.
bool any_value_numbered_last(const VaultModel& model) {
  for (const auto& identity : model.identities)
    if (largest_number_taken(identity.values)) return true;
  return false;
}

// The pointer leads into model.identities, so it must be used before another identity is appended,
// which may move them.
Result<Identity*> learned_identity(VaultModel& model, const std::optional<std::string>& profile) {
  const std::string_view name = profile ? kLearnedForProfile : kLearnedEverywhere;
  const auto found = std::find_if(model.identities.begin(), model.identities.end(), [&](const Identity& i) {
    return i.profile == profile && i.name == name;
  });
  if (found != model.identities.end()) return &*found;
  auto number = take_record_number(model.next_identity_number, model.identities);
  if (!number) return fail(number.error());
  model.identities.push_back(Identity{*number, EntityKind::Custom, std::string(name), profile, {}});
  return &model.identities.back();
}

}  // namespace

bool value_has_spelling(const VaultValue& value, std::string_view text) {
  for (const auto& spelling : spellings_of(value))
    if (same_normalised_text(spelling, text)) return true;
  return false;
}

Result<void> teach_value_in_vault(Vault& vault, std::string_view text,
                                  const std::optional<std::string>& profile, Kind kind) {
  const std::uint64_t now = vault.clock().unix_now();
  return vault.update([&](VaultModel& model) -> Result<void> {
    if (reach_has_spelling(model, profile, text)) return {};
    // The value's number is taken before a new identity is appended: that
    // identity has no values, so the check over all values is the same.
    const bool last_taken = any_value_numbered_last(model);
    auto identity = learned_identity(model, profile);
    if (!identity) return fail(identity.error());
    // When this fails after a new identity was appended, update discards the changed copy, so no
    // empty identity stays behind.
    auto number = take_record_number(model.next_value_number, last_taken);
    if (!number) return fail(number.error());
    VaultValue value;
    value.number = *number;
    value.kind = kind;
    value.policy = Policy::Always;
    value.text = std::string(text);
    value.taught = now;
    (*identity)->values.push_back(std::move(value));
    return {};
  });
}

}  // namespace quillet
