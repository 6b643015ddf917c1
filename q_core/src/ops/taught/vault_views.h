// The vault screen's lists of identities and the card of one identity. A
// value shows its number, kind, policy and how many other spellings it has,
// never its text: that only a reveal shows.
//
// Each operation is one locked step around a vault read; none raises the
// store revision.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/store.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct EntityRow {
  std::uint32_t id = 0;
  EntityKind kind = EntityKind::Client;
  std::string name;
  std::optional<std::string> profile;
  std::uint32_t values = 0;
  std::string policy_summary;  // "2 always · 1 manual only"
  bool operator==(const EntityRow&) const = default;
};

struct ValueRow {
  std::uint32_t id = 0;
  Kind kind = Kind::Person;
  std::uint32_t aliases = 0;
  Policy policy = Policy::Always;
  bool operator==(const ValueRow&) const = default;
};

struct EntityCard {
  std::uint32_t id = 0;
  EntityKind kind = EntityKind::Client;
  std::string name;
  std::optional<std::string> profile;
  std::vector<ValueRow> values;
  bool operator==(const EntityCard&) const = default;
};

// ---- Operations ----

// Identities whose name or any spelling of a value contains the query,
// ignoring case and composition; a blank query lists every identity.
// Profiles are not looked at.
Result<std::vector<EntityRow>> search_vault(std::string_view query,
                                            StoreSlot& slot = process_store());
// Without a profile every identity, else those of every profile and of it.
Result<std::vector<EntityRow>> entities(std::optional<std::string> profile,
                                        StoreSlot& slot = process_store());
// unknownToken when no identity has the number.
Result<EntityCard> entity(std::uint32_t identity, StoreSlot& slot = process_store());

// ---- Vault functions ----

// `needle` is trimmed, NFC and lower-cased already.
Result<std::vector<EntityRow>> search_entities_in_vault(Vault& vault, std::string_view needle);
Result<std::vector<EntityRow>> entity_rows_in_vault(Vault& vault,
                                                    const std::optional<std::string>& profile);
Result<EntityCard> entity_card_in_vault(Vault& vault, std::uint32_t identity);

// ---- Small functions ----

EntityRow entity_row(const Identity& identity);
// How many values have each policy, "always", "suggest", "manual only" in
// that order, the counts of 0 left out; empty without values.
std::string policy_summary(const std::vector<VaultValue>& values);

}  // namespace quillet
