// What the user wants protected wherever it appears: identities (a client, a
// person, a firm...) holding values, each value with its kind, policy and
// other spellings. The scanner looks for the spellings of the values of the
// document's profile and of every profile.
//
// Each operation is one locked step around its vault function; the
// *_in_vault functions run inside a step the caller holds, for the operations
// of other modules too. None raises the store revision.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/taught/revealed_value.h"
#include "ops/store.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kIdentityNeedsName = "an identity needs a name";
inline constexpr std::string_view kEmptyValue =
    "an empty value would match everything and protect nothing";
inline constexpr std::string_view kEmptySpelling = "an empty spelling is not a spelling";
inline constexpr std::string_view kUnknownProfile = "that profile is not in this vault";
// The identities that values remembered from documents go to.
inline constexpr std::string_view kLearnedEverywhere = "Learned from your documents";
inline constexpr std::string_view kLearnedForProfile = "Learned from this client's documents";

// What the explanations say about the value a spelling belongs to.
struct ValueSpellings {
  std::vector<std::string> aliases;  // without the value's text
  std::uint64_t taught = 0;
  std::uint32_t identity = 0;
  std::uint32_t value = 0;
  bool in_profile = false;  // whether the identity belongs to one profile
  bool operator==(const ValueSpellings&) const = default;
};

// ---- Operations ----

// Refuses a profile id the vault has no profile for.
Result<std::uint32_t> create_entity(EntityKind kind, std::string name,
                                    std::optional<std::string> profile,
                                    StoreSlot& slot = process_store());
// The name is trimmed; a blank one is refused.
Result<void> rename_entity(std::uint32_t identity, std::string_view name,
                           StoreSlot& slot = process_store());
// Absent: every profile. The identity's values go with it.
Result<void> move_entity(std::uint32_t identity, std::optional<std::string> profile,
                         StoreSlot& slot = process_store());
Result<void> delete_entity(std::uint32_t identity, StoreSlot& slot = process_store());
// A new value without a number, else that value's text, kind and policy
// change. The text is kept untrimmed, but blank text is refused: it would
// protect stray spaces.
Result<std::uint32_t> set_value(std::uint32_t identity, std::optional<std::uint32_t> value,
                                Kind kind, std::string text, Policy policy,
                                StoreSlot& slot = process_store());
Result<void> delete_value(std::uint32_t identity, std::uint32_t value,
                          StoreSlot& slot = process_store());
// Adds nothing (and still writes) when the value already has the spelling;
// blank spellings are refused.
Result<void> add_value_alias(std::uint32_t identity, std::uint32_t value, std::string alias,
                             StoreSlot& slot = process_store());
// Removes every alias equal to this one after NFC; unknownToken when none is.
Result<void> remove_value_alias(std::uint32_t identity, std::uint32_t value,
                                std::string_view alias, StoreSlot& slot = process_store());

// ---- Vault functions ----

Result<std::uint32_t> create_entity_in_vault(Vault& vault, EntityKind kind, std::string name,
                                             std::optional<std::string> profile);
// `name` is already trimmed and not empty.
Result<void> rename_entity_in_vault(Vault& vault, std::uint32_t identity, std::string name);
Result<void> move_entity_in_vault(Vault& vault, std::uint32_t identity,
                                  std::optional<std::string> profile);
Result<void> delete_entity_in_vault(Vault& vault, std::uint32_t identity);
Result<std::uint32_t> set_value_in_vault(Vault& vault, std::uint32_t identity,
                                         std::optional<std::uint32_t> value, Kind kind,
                                         std::string text, Policy policy);
Result<void> delete_value_in_vault(Vault& vault, std::uint32_t identity, std::uint32_t value);
Result<void> add_value_alias_in_vault(Vault& vault, std::uint32_t identity, std::uint32_t value,
                                      std::string alias);
Result<void> remove_value_alias_in_vault(Vault& vault, std::uint32_t identity,
                                         std::uint32_t value, std::string_view alias);

// A value protected in a document and remembered for a profile (or for every
// profile): added, policy always, to that scope's learned identity (made on
// first use) unless an identity of the same scope has the spelling already.
// Writes the vault in both cases.
Result<void> teach_value_in_vault(Vault& vault, std::string_view text,
                                  const std::optional<std::string>& profile, Kind kind);

// Shows a vault value for `milliseconds`: it becomes the vault's current
// reveal. The answer's label reads "PERSON #07 · value 12".
Result<RevealedValue> reveal_value_in_vault(Vault& vault, std::uint32_t identity,
                                            std::uint32_t value, std::uint32_t milliseconds);

// The first value, in vault order, with this spelling; absent when none has.
Result<std::optional<ValueSpellings>> value_spellings_in_vault(Vault& vault,
                                                               std::string_view spelling);

// ---- Small functions ----

// Value numbers are unique across every identity's values.
Result<std::uint32_t> take_value_number(VaultModel& model);
// A new value of the identity, without aliases or list.
Result<std::uint32_t> append_value(VaultModel& model, Identity& identity, Kind kind,
                                   std::string text, Policy policy, std::uint64_t now);
Result<Identity*> append_identity(VaultModel& model, EntityKind kind, std::string name,
                                  std::optional<std::string> profile);
// Whether a value of an identity of exactly this profile has the spelling.
bool scope_holds_spelling(const VaultModel& model, const std::optional<std::string>& profile,
                          std::string_view text);
// The first identity with exactly this name and profile; null when none has.
Identity* find_identity_named(VaultModel& model, std::string_view name,
                              const std::optional<std::string>& profile);

// Refuses a profile id that no profile of the model has; absent passes.
Result<void> require_known_profile(const VaultModel& model,
                                   const std::optional<std::string>& profile);

// Whether the text is one of the value's spellings, compared after NFC.
bool value_has_spelling(const VaultValue& value, std::string_view text);

// Where an identity's values reached: its profile, or everywhere.
ExemptionReach release_reach_of(const std::optional<std::string>& profile);

// Stops offering the remembered words with these spellings within `reach`;
// how many reaches were added.
std::uint32_t release_remembered_words(VaultModel& model, const std::vector<std::string>& spellings,
                                       const ExemptionReach& reach);

}  // namespace quillet
