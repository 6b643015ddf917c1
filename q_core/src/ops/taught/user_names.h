// Names the scanner must find although no language pack knows them: a single
// given or family name becomes a user name of the vault, a person's or firm's
// full name a value of the identity "Names you added". Every name belongs to
// a list, which is a language (list_language.h).
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/store.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kNamesYouAdded = "Names you added";
inline constexpr std::string_view kNameNeedsWord = "a name needs a word";
inline constexpr std::string_view kOneWordAtATime =
    "teach one word at a time: a first name and a surname are two names";
inline constexpr std::string_view kNoTaughtName = "no taught name with that id";

enum class UserNameKind : std::uint8_t { Given = 0, Family = 1, Person = 2, Company = 3 };

// ---- Operations ----

// Files the word under the pack of open document `session`, or under the
// default privacy pack when there is none. Raises the revision.
Result<std::uint32_t> teach_name(std::string_view name, bool family,
                                 std::optional<std::string> profile,
                                 std::optional<std::uint32_t> session,
                                 StoreSlot& slot = process_store());
// A given or family name's number; for a person or firm the new value's
// number, or 0 when the name was already a value of the profile's scope.
Result<std::uint32_t> add_user_name(std::string_view name, UserNameKind kind, bool always,
                                    std::optional<std::string> profile, std::string_view language,
                                    StoreSlot& slot = process_store());
// With an entity: that value of "Names you added". Without: the user name and
// its values in the "Names you added" identity of its profile.
Result<void> forget_user_name(std::uint32_t number, std::optional<std::uint32_t> entity,
                              StoreSlot& slot = process_store());
// Raises the revision on success.
Result<void> forget_name(std::uint32_t number, StoreSlot& slot = process_store());

// ---- Steps ----

// The shared core of teach_name and add_user_name: one word, checked against
// the vault's profiles; an existing name of the same part and profile (ASCII
// case aside) is returned as it is. Raises the revision.
Result<std::uint32_t> add_taught_name(std::string_view name, bool family,
                                      std::optional<std::string> profile,
                                      std::string_view language, StoreSlot& slot);

// Gives the name its source and licence, an empty text stored as none; a
// number no name has changes nothing. Writes the vault either way.
Result<void> set_user_name_source(std::uint32_t number, std::optional<std::string> source,
                                  std::optional<std::string> licence,
                                  StoreSlot& slot = process_store());

// ---- Inside a vault change ----

// Adds the text to the profile's "Names you added" (made on first use)
// unless a value of the same profile scope already has it as a spelling; the
// new value's number, or none.
Result<std::optional<std::uint32_t>> add_name_as_value(VaultModel& model,
                                                       const std::optional<std::string>& profile,
                                                       Kind kind, std::string text, Policy policy,
                                                       std::string_view language,
                                                       std::uint64_t now);

}  // namespace quillet
