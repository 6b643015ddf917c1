/*
 * Changes and reads the identities and values in the vault model. The slot-level functions check
 * names and texts where blank input matters, then run the matching *_in_vault function inside one
 * store step. That function finds records by number and edits the model within vault.update, or
 * reads it through vault_read. Record pointers point into the model's vectors, so deleting an
 * identity or a value copies its spellings and reach first, erases second and releases the
 * remembered words last. Spelling comparison and the release of words sit in small functions that
 * forgetting uses too.
 */
#include "ops/taught/entities.h"

#include "platform/checked_math.h"
#include "text/normalize.h"
#include "text/trim.h"
#include "ops/conversation_entries.h"
#include "ops/scan_inputs.h"
#include "ops/vault_access.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace quillet {
namespace {

// The identity and its value, or unknownToken when either is missing.
Result<std::pair<Identity*, VaultValue*>> identity_and_value(VaultModel& model,
                                                             std::uint32_t identity,
                                                             std::uint32_t value) {
  Identity* i = find_record(model.identities, identity);
  // A missing identity leaves v null as well, so one test covers both cases. The pair points into
  // the model's vectors and goes stale once either vector grows or shrinks.
  VaultValue* v = i ? find_record(i->values, value) : nullptr;
  if (!v) return fail(api_error::UnknownToken{});
  return std::pair{i, v};
}

}  // namespace

// ---- Operations ----

Result<std::uint32_t> create_entity(EntityKind kind, std::string name,
                                    std::optional<std::string> profile, StoreSlot& slot) {
  return slot.run([&](Store& s) {
    // The strings are moved out of the captured parameters, so this lambda is good for one run.
    return create_entity_in_vault(s.vault, kind, std::move(name), std::move(profile));
  });
}

Result<void> rename_entity(std::uint32_t identity, std::string_view name, StoreSlot& slot) {
  // Trimmed and tested before the step, so a blank name is refused without entering the store.
  const std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return fail(input_refused(std::string(kIdentityNeedsName)));
  return slot.run(
      [&](Store& s) { return rename_entity_in_vault(s.vault, identity, std::string(trimmed)); });
}

Result<void> move_entity(std::uint32_t identity, std::optional<std::string> profile,
                         StoreSlot& slot) {
  return slot.run(
      [&](Store& s) { return move_entity_in_vault(s.vault, identity, std::move(profile)); });
}

Result<void> delete_entity(std::uint32_t identity, StoreSlot& slot) {
  return slot.run([&](Store& s) { return delete_entity_in_vault(s.vault, identity); });
}

Result<std::uint32_t> set_value(std::uint32_t identity, std::optional<std::uint32_t> value,
                                Kind kind, std::string text, Policy policy, StoreSlot& slot) {
  // Covers changes to an existing value as well as new ones. set_value_in_vault does not repeat
  // the test, so its direct callers must not pass blank text.
  if (is_blank(text)) return fail(input_refused(std::string(kEmptyValue)));
  return slot.run([&](Store& s) {
    return set_value_in_vault(s.vault, identity, value, kind, std::move(text), policy);
  });
}

Result<void> delete_value(std::uint32_t identity, std::uint32_t value, StoreSlot& slot) {
  return slot.run([&](Store& s) { return delete_value_in_vault(s.vault, identity, value); });
}

Result<void> add_value_alias(std::uint32_t identity, std::uint32_t value, std::string alias,
                             StoreSlot& slot) {
  if (is_blank(alias)) return fail(input_refused(std::string(kEmptySpelling)));
  return slot.run([&](Store& s) {
    return add_value_alias_in_vault(s.vault, identity, value, std::move(alias));
  });
}

Result<void> remove_value_alias(std::uint32_t identity, std::uint32_t value,
                                std::string_view alias, StoreSlot& slot) {
  return slot.run(
      [&](Store& s) { return remove_value_alias_in_vault(s.vault, identity, value, alias); });
}

// ---- Vault functions ----

Result<std::uint32_t> create_entity_in_vault(Vault& vault, EntityKind kind, std::string name,
                                             std::optional<std::string> profile) {
  return vault.update([&](VaultModel& m) -> Result<std::uint32_t> {
    // Values filed under a profile the vault does not have would apply to
    // no document, yet read as if they applied everywhere.
    if (auto known = require_known_profile(m, profile); !known) return fail(known.error());
    auto made = append_identity(m, kind, std::move(name), std::move(profile));
    if (!made) return fail(std::move(made.error()));
    // The number is what leaves the update, not the pointer: a later insertion may move the
    // identity.
    return (*made)->number;
  });
}

// Names need not be unique. Learned identities are found by their name, so after one is renamed,
// the next value taught for its scope goes to a newly made identity, unless another still bears
// the learned name.
Result<void> rename_entity_in_vault(Vault& vault, std::uint32_t identity, std::string name) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    Identity* i = find_record(m.identities, identity);
    if (!i) return fail(api_error::UnknownToken{});
    i->name = std::move(name);
    return {};
  });
}

Result<void> move_entity_in_vault(Vault& vault, std::uint32_t identity,
                                  std::optional<std::string> profile) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    // Checked before the identity is looked up, so a call with both an unknown profile and an
    // unknown identity reports the profile.
    if (auto known = require_known_profile(m, profile); !known) return known;
    Identity* i = find_record(m.identities, identity);
    if (!i) return fail(api_error::UnknownToken{});
    i->profile = std::move(profile);
    return {};
  });
}

Result<void> delete_entity_in_vault(Vault& vault, std::uint32_t identity) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    Identity* i = find_record(m.identities, identity);
    if (!i) return fail(api_error::UnknownToken{});
    // Reach and spellings are copied while i still points at this identity; after the erase the
    // slot holds the next identity or nothing.
    const ExemptionReach reach = release_reach_of(i->profile);
    std::vector<std::string> spellings;
    for (const auto& value : i->values)
      for (auto& spelling : spellings_of(value)) spellings.push_back(std::move(spelling));
    // The pointer's distance from the start gives the index: the third identity has i - data()
    // equal to 2, so begin() + 2 is erased.
    m.identities.erase(m.identities.begin() + (i - m.identities.data()));
    release_remembered_words(m, spellings, reach);
    return {};
  });
}

Result<std::uint32_t> set_value_in_vault(Vault& vault, std::uint32_t identity,
                                         std::optional<std::uint32_t> value, Kind kind,
                                         std::string text, Policy policy) {
  // Becomes the taught time of a new value; changing an existing value leaves its time alone.
  const std::uint64_t now = vault.clock().unix_now();
  return vault.update([&](VaultModel& m) -> Result<std::uint32_t> {
    Identity* i = find_record(m.identities, identity);
    if (!i) return fail(api_error::UnknownToken{});
    // Without a number the value is appended and its fresh number returned. With one, the lookup
    // below stays within this identity, so a value number that belongs to another identity is
    // unknown here.
    if (!value) return append_value(m, *i, kind, std::move(text), policy, now);
    VaultValue* v = find_record(i->values, *value);
    if (!v) return fail(api_error::UnknownToken{});
    // Number, aliases and taught time are kept; the three fields set here are replaced together,
    // so a caller passes the current ones along to change just one.
    v->text = std::move(text);
    v->kind = kind;
    v->policy = policy;
    return v->number;
  });
}

Result<void> delete_value_in_vault(Vault& vault, std::uint32_t identity, std::uint32_t value) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    auto found = identity_and_value(m, identity, value);
    if (!found) return fail(std::move(found.error()));
    auto [i, v] = *found;
    const std::vector<std::string> spellings = spellings_of(*v);
    const ExemptionReach reach = release_reach_of(i->profile);
    // The identity stays even when its last value goes, whereas forgetting a value also removes
    // the identities it empties.
    i->values.erase(i->values.begin() + (v - i->values.data()));
    release_remembered_words(m, spellings, reach);
    return {};
  });
}

Result<void> add_value_alias_in_vault(Vault& vault, std::uint32_t identity, std::uint32_t value,
                                      std::string alias) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    auto found = identity_and_value(m, identity, value);
    if (!found) return fail(std::move(found.error()));
    VaultValue& v = *found->second;
    // The alias is compared with the value's text too, and after NFC: an "é" written as one code
    // point equals an "e" followed by a combining acute accent. What gets stored is the alias as
    // given, not its normalised form.
    if (!value_has_spelling(v, alias)) v.aliases.push_back(std::move(alias));
    return {};
  });
}

Result<void> remove_value_alias_in_vault(Vault& vault, std::uint32_t identity,
                                         std::uint32_t value, std::string_view alias) {
  const std::string normalised = nfc_text(alias);
  return vault.update([&](VaultModel& m) -> Result<void> {
    auto found = identity_and_value(m, identity, value);
    if (!found) return fail(std::move(found.error()));
    auto [i, v] = *found;
    // Looks at the aliases alone. Asking to remove the value's own text ends in unknownToken,
    // unless an alias equals it as well.
    const auto removed = std::erase_if(
        v->aliases, [&](const std::string& a) { return nfc_text(a) == normalised; });
    // Nothing was erased at this point, so the value is unchanged when this fails.
    if (removed == 0) return fail(api_error::UnknownToken{});
    // Released under the spelling the caller gave, which may differ in bytes from the erased
    // alias.
    release_remembered_words(m, {std::string(alias)}, release_reach_of(i->profile));
    return {};
  });
}

Result<void> teach_value_in_vault(Vault& vault, std::string_view text,
                                  const std::optional<std::string>& profile, Kind kind) {
  const std::uint64_t now = vault.clock().unix_now();
  const std::string_view name = profile ? kLearnedForProfile : kLearnedEverywhere;
  return vault.update([&](VaultModel& m) -> Result<void> {
    // The scope must match exactly: a spelling held by an identity without a profile does not stop
    // it being taught for one profile, nor the other way round. The kind is not compared, so a
    // held spelling counts whatever its kind.
    if (scope_holds_spelling(m, profile, text)) return {};
    Identity* learned = find_identity_named(m, name, profile);
    if (!learned) {
      auto made = append_identity(m, EntityKind::Custom, std::string(name), profile);
      if (!made) return fail(std::move(made.error()));
      // Taken from append_identity's answer because the insertion may have moved the identities.
      // The pointer then stays good, since append_value grows this identity's values and not the
      // identities.
      learned = *made;
    }
    auto added = append_value(m, *learned, kind, std::string(text), Policy::Always, now);
    if (!added) return fail(std::move(added.error()));
    return {};
  });
}

Result<RevealedValue> reveal_value_in_vault(Vault& vault, std::uint32_t identity,
                                            std::uint32_t value, std::uint32_t milliseconds) {
  auto model = vault_read(vault);
  if (!model) return fail(std::move(model.error()));
  const Identity* i = find_record((*model)->identities, identity);
  const VaultValue* v = i ? find_record(i->values, value) : nullptr;
  if (!v) return fail(api_error::UnknownToken{});
  // Set after both lookups succeed, so an unknown number leaves the current reveal as it was. The
  // end is counted on the monotonic clock, so changing the system time neither lengthens nor
  // shortens it: 5000 milliseconds end five seconds from now. A new reveal replaces the one
  // before.
  vault.reveal() = Reveal{vault.clock().monotonic_now() + std::chrono::milliseconds(milliseconds),
                          identity, value};
  return RevealedValue{holder_text(i->entity_kind, i->number) + " \u00B7 value " +
                           std::to_string(v->number),
                       v->text, v->aliases, milliseconds};
}

Result<std::optional<ValueSpellings>> value_spellings_in_vault(Vault& vault,
                                                               std::string_view spelling) {
  auto model = vault_read(vault);
  if (!model) return fail(std::move(model.error()));
  // A match is copied out together with its numbers, so the answer holds no pointer into the
  // model. A spelling found nowhere is a success with an empty optional, not an error.
  for (const auto& i : (*model)->identities)
    for (const auto& v : i.values)
      if (value_has_spelling(v, spelling))
        return ValueSpellings{v.aliases, v.taught, i.number, v.number, i.profile.has_value()};
  return std::nullopt;
}

// ---- Small functions ----

Result<std::uint32_t> take_value_number(VaultModel& model) {
  bool largest = false;
  // One counter serves the values of all identities, so the flag has to combine all their lists;
  // testing just the receiving identity would miss a largest number held by another.
  for (const auto& identity : model.identities) largest = largest || largest_number_taken(identity.values);
  return take_record_number(model.next_value_number, largest);
}

Result<std::uint32_t> append_value(VaultModel& model, Identity& identity, Kind kind,
                                   std::string text, Policy policy, std::uint64_t now) {
  // The number comes first, so a failure here adds nothing to the identity.
  auto number = take_value_number(model);
  if (!number) return number;
  VaultValue value;
  value.number = *number;
  value.kind = kind;
  value.policy = policy;
  value.text = std::move(text);
  value.taught = now;
  identity.values.push_back(std::move(value));
  return *number;
}

Result<Identity*> append_identity(VaultModel& model, EntityKind kind, std::string name,
                                  std::optional<std::string> profile) {
  auto number = take_record_number(model.next_identity_number, model.identities);
  if (!number) return fail(std::move(number.error()));
  model.identities.push_back({*number, kind, std::move(name), std::move(profile), {}});
  // Valid until the identities vector next changes; use it at once or keep the number instead.
  return &model.identities.back();
}

bool scope_holds_spelling(const VaultModel& model, const std::optional<std::string>& profile,
                          std::string_view text) {
  return std::any_of(model.identities.begin(), model.identities.end(), [&](const Identity& i) {
    // Two absent profiles compare equal, so an absent profile selects the identities without one
    // and not those of every profile.
    return i.profile == profile &&
           std::any_of(i.values.begin(), i.values.end(),
                       [&](const VaultValue& v) { return value_has_spelling(v, text); });
  });
}


Identity* find_identity_named(VaultModel& model, std::string_view name,
                              const std::optional<std::string>& profile) {
  // Names are compared byte for byte, without the NFC step that spellings get.
  auto it = std::find_if(model.identities.begin(), model.identities.end(),
                         [&](const Identity& i) { return i.profile == profile && i.name == name; });
  return it == model.identities.end() ? nullptr : &*it;
}

Result<void> require_known_profile(const VaultModel& model,
                                   const std::optional<std::string>& profile) {
  if (!profile) return {};
  const bool known = std::any_of(model.profiles.begin(), model.profiles.end(),
                                 [&](const Profile& p) { return p.id == *profile; });
  if (!known) return fail(not_found(std::string(kUnknownProfile)));
  return {};
}

bool value_has_spelling(const VaultValue& value, std::string_view text) {
  // The text is normalised once and each stored spelling at its comparison, because spellings are
  // stored as given. Letter case still counts: "Ann" and "ann" are two spellings.
  const std::string normalised = nfc_text(text);
  if (nfc_text(value.text) == normalised) return true;
  return std::any_of(value.aliases.begin(), value.aliases.end(),
                     [&](const std::string& a) { return nfc_text(a) == normalised; });
}

ExemptionReach release_reach_of(const std::optional<std::string>& profile) {
  // The id is copied, so the reach outlives the identity it was read from.
  if (profile) return exemption_reach::Profile{*profile};
  return exemption_reach::Everywhere{};
}

std::uint32_t release_remembered_words(VaultModel& model, const std::vector<std::string>& spellings,
                                       const ExemptionReach& reach) {
  // Counts the spellings for which add_exemption_reach returns true: three spellings with one
  // false give 2. The sum stops at the largest 32-bit number instead of wrapping to 0.
  std::uint32_t added = 0;
  for (const auto& spelling : spellings)
    if (add_exemption_reach(model, spelling, reach))
      added = saturating_add<std::uint32_t>(added, 1);
  return added;
}

}  // namespace quillet
