/*
 * Turns the unlocked vault model into the rows and cards that the vault screen shows. Each
 * operation runs one vault function inside a store step; that function gets the model through
 * vault_read, passes a refusal on as its own error, and copies what it needs into rows that own
 * their strings. Nothing returned therefore points into the model once the step is over. Searching
 * and listing build their rows the same way, through entity_row and policy_summary.
 */
#include "ops/taught/vault_views.h"

#include "platform/checked_math.h"
#include "text/normalize.h"
#include "text/trim.h"
#include "tokens/value_contains.h"
#include "ops/taught/taught_rows.h"
#include "ops/vault_access.h"

#include <algorithm>

namespace quillet {
namespace {

// Tries the name first, then each value's text and its aliases, and stops at the first hit. The
// needle must come in already folded, since it is passed on as it is.
bool identity_matches(const Identity& identity, std::string_view needle) {
  if (value_contains(needle, identity.name)) return true;
  return std::any_of(identity.values.begin(), identity.values.end(), [&](const VaultValue& v) {
    return value_contains(needle, v.text) ||
           std::any_of(v.aliases.begin(), v.aliases.end(),
                       [&](const std::string& a) { return value_contains(needle, a); });
  });
}

}  // namespace

// ---- Operations ----

Result<std::vector<EntityRow>> search_vault(std::string_view query, StoreSlot& slot) {
  // Folded once, before the step begins, and not again for each identity.
  const std::string needle = nfc_lower(trim_white_space(query));
  return slot.run([&](Store& s) { return search_entities_in_vault(s.vault, needle); });
}

Result<std::vector<EntityRow>> entities(std::optional<std::string> profile, StoreSlot& slot) {
  return slot.run([&](Store& s) { return entity_rows_in_vault(s.vault, profile); });
}

Result<EntityCard> entity(std::uint32_t identity, StoreSlot& slot) {
  return slot.run([&](Store& s) { return entity_card_in_vault(s.vault, identity); });
}

// ---- Vault functions ----

Result<std::vector<EntityRow>> search_entities_in_vault(Vault& vault, std::string_view needle) {
  auto read = vault_read(vault);
  if (!read) return fail(std::move(read.error()));
  std::vector<EntityRow> rows;
  // The empty needle is let through before identity_matches, so a blank query also lists
  // identities that have no values.
  for (const auto& identity : (*read)->identities)
    if (needle.empty() || identity_matches(identity, needle)) rows.push_back(entity_row(identity));
  return rows;
}

Result<std::vector<EntityRow>> entity_rows_in_vault(Vault& vault,
                                                    const std::optional<std::string>& profile) {
  auto read = vault_read(vault);
  if (!read) return fail(std::move(read.error()));
  std::vector<EntityRow> rows;
  for (const auto& identity : (*read)->identities)
    if (in_profile_scope(identity.profile, profile))
      rows.push_back(entity_row(identity));
  return rows;
}

Result<EntityCard> entity_card_in_vault(Vault& vault, std::uint32_t identity) {
  auto read = vault_read(vault);
  if (!read) return fail(std::move(read.error()));
  // This points into the vault's model, so the card has to be filled before the step ends.
  const Identity* i = find_record((*read)->identities, identity);
  if (!i) return fail(api_error::UnknownToken{});
  EntityCard card{i->number, i->entity_kind, i->name, i->profile, {}};
  for (const auto& v : i->values)
    card.values.push_back({v.number, v.kind, saturated_count(v.aliases.size()), v.policy});
  return card;
}

// ---- Small functions ----

EntityRow entity_row(const Identity& identity) {
  return {identity.number,      identity.entity_kind,
          identity.name,        identity.profile,
          saturated_count(identity.values.size()), policy_summary(identity.values)};
}

std::string policy_summary(const std::vector<VaultValue>& values) {
  struct Piece {
    Policy policy;
    const char* word;
  };
  // The order here is the order in the summary, and a policy without an entry would not be counted
  // in it.
  constexpr Piece pieces[] = {
      {Policy::Always, "always"}, {Policy::Suggest, "suggest"}, {Policy::Manual, "manual only"}};
  std::string summary;
  for (const auto& piece : pieces) {
    const auto count = std::count_if(values.begin(), values.end(),
                                     [&](const VaultValue& v) { return v.policy == piece.policy; });
    if (count == 0) continue;
    // Only a second or later piece gets the separator: policies Manual, Always, Always give "2
    // always", nothing for suggest, then " · 1 manual only".
    if (!summary.empty()) summary += " \u00B7 ";
    summary += std::to_string(count) + " " + piece.word;
  }
  return summary;
}

}  // namespace quillet
