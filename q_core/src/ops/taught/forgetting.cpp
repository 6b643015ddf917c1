/*
 * Works out which values share a spelling with the one to forget and, when asked, removes them.
 * Both operations lead to forget_in_vault, where a flag chooses between reading and updating.
 * Either way plan_forgetting builds the answer and a list of hits from the unchanged model, so the
 * preview and the real removal follow the same rules. Forgetting then erases the hits and releases
 * the asked value's spellings as remembered words.
 */
#include "ops/taught/forgetting.h"

#include "platform/checked_math.h"
#include "ops/taught/entities.h"
#include "ops/scan_inputs.h"
#include "ops/taught/taught_rows.h"
#include "ops/vault_access.h"

#include <algorithm>
#include <utility>

namespace quillet {
namespace {

bool has_any_spelling(const VaultValue& value, const std::vector<std::string>& spellings) {
  return std::any_of(spellings.begin(), spellings.end(),
                     [&](const std::string& s) { return value_has_spelling(value, s); });
}

// Where an identity lives, as the plan names it.
std::string place_of_identity(const VaultModel& model, const Identity& identity) {
  if (!identity.profile) return std::string(kEverywhere);
  // Falls back to the profile's id when no name is found for it.
  return profile_name_of(model, identity.profile).value_or(*identity.profile);
}

// Numbers rather than pointers, so a hit stays valid while erasing shifts the records.
struct Hit {
  std::uint32_t identity = 0;
  std::uint32_t value = 0;
  bool operator==(const Hit&) const = default;
};

bool is_hit(const std::vector<Hit>& hits, const Identity& i, const VaultValue& v) {
  return std::find(hits.begin(), hits.end(), Hit{i.number, v.number}) != hits.end();
}

void remove_hits(VaultModel& model, const std::vector<Hit>& hits) {
  std::erase_if(model.identities, [&](Identity& i) {
    // An identity that was empty beforehand is kept. Without this line the test below would erase
    // it too.
    if (i.values.empty()) return false;
    std::erase_if(i.values, [&](const VaultValue& v) { return is_hit(hits, i, v); });
    return i.values.empty();
  });
}

std::vector<std::string> unchanged_sentences(bool everywhere) {
  return {"Documents you have already protected keep their tokens",
          "Answers you have already received are unchanged",
          "Documents already protected still read their names back",
          everywhere ? "No other identity in this vault knows this value"
                     : "Other profiles that know it separately are left alone"};
}

// What forgetting would remove, read from the contents without changing them.
struct Forgetting {
  ForgetPlan plan;
  std::vector<Hit> hits;
  // The asked value's spellings, not those of the other hits; these are also the words released.
  std::vector<std::string> spellings;
  // Copied here because the identity itself may be gone by the time the reach is worked out.
  std::optional<std::string> profile;  // the asked identity's
};

Result<Forgetting> plan_forgetting(const VaultModel& m, std::uint32_t identity,
                                   std::uint32_t value, bool everywhere) {
  const Identity* owner = find_record(m.identities, identity);
  const VaultValue* forgotten = owner ? find_record(owner->values, value) : nullptr;
  if (!forgotten) return fail(api_error::UnknownToken{});
  Forgetting out{{}, {}, spellings_of(*forgotten), owner->profile};
  ForgetPlan& plan = out.plan;
  plan.text = forgotten->text;
  for (const auto& i : m.identities) {
    // Exact comparison: for a value of one profile, identities without a profile are out of reach
    // as well.
    if (!everywhere && i.profile != out.profile) continue;
    for (const auto& v : i.values) {
      // One shared spelling is enough, but the search does not spread. If the asked value has x
      // and y, a value with y and z is a hit, while one with just z stays.
      if (!has_any_spelling(v, out.spellings)) continue;
      out.hits.push_back({i.number, v.number});
      // The text is not counted: a hit with two aliases adds 2.
      plan.spellings = saturating_add(plan.spellings, saturated_count(v.aliases.size()));
      std::string place = place_of_identity(m, i);
      if (std::find(plan.profiles.begin(), plan.profiles.end(), place) == plan.profiles.end())
        plan.profiles.push_back(std::move(place));
    }
  }
  plan.values = saturated_count(out.hits.size());
  // This pass visits the identities the reach left out too, since those are the ones that can
  // still know a spelling.
  for (const auto& i : m.identities) {
    // Matches remove_hits: all_of is true for an empty list, so an identity without values would
    // be counted as emptied.
    if (i.values.empty()) continue;
    if (std::all_of(i.values.begin(), i.values.end(),
                    [&](const VaultValue& v) { return is_hit(out.hits, i, v); }))
      plan.emptied_identities = saturating_add<std::uint32_t>(plan.emptied_identities, 1);
    // Removing the hits leaves these identities' other values where they are.
    if (std::any_of(i.values.begin(), i.values.end(), [&](const VaultValue& v) {
          // With everywhere set this finds nothing, because each value sharing a spelling is
          // already a hit.
          return !is_hit(out.hits, i, v) && has_any_spelling(v, out.spellings);
        }))
      plan.still_known_by.push_back(holder_text(i.entity_kind, i.number));
  }
  plan.unchanged = unchanged_sentences(everywhere);
  return out;
}

}  // namespace

Result<ForgetPlan> forget_plan(std::uint32_t identity, std::uint32_t value, bool everywhere,
                               StoreSlot& slot) {
  return slot.run(
      [&](Store& s) { return forget_in_vault(s.vault, identity, value, everywhere, false); });
}

Result<ForgetPlan> forget_value(std::uint32_t identity, std::uint32_t value, bool everywhere,
                                StoreSlot& slot) {
  return slot.run(
      [&](Store& s) { return forget_in_vault(s.vault, identity, value, everywhere, true); });
}

Result<ForgetPlan> forget_in_vault(Vault& vault, std::uint32_t identity, std::uint32_t value,
                                   bool everywhere, bool forget) {
  if (forget)
    return vault.update([&](VaultModel& m) -> Result<ForgetPlan> {
      // Planned inside the update, so the hits describe the very model they are removed from. The
      // plan must come before the removal, which takes away what it counts.
      auto planned = plan_forgetting(m, identity, value, everywhere);
      if (!planned) return fail(planned.error());
      remove_hits(m, planned->hits);
      const ExemptionReach reach = everywhere ? ExemptionReach{exemption_reach::Everywhere{}}
                                              : release_reach_of(planned->profile);
      release_remembered_words(m, planned->spellings, reach);
      return std::move(planned->plan);
    });
  // The plan is refused exactly when forgetting would be, but writes nothing.
  auto model = vault_read(vault);
  if (!model) return fail(model.error());
  if (auto unchanged = vault.check_vault_unchanged(); !unchanged) return fail(unchanged.error());
  auto planned = plan_forgetting(**model, identity, value, everywhere);
  if (!planned) return fail(planned.error());
  return std::move(planned->plan);
}

}  // namespace quillet
