// Client profiles: a document can be read for one, and what the user teaches
// can hold for one instead of everywhere. A profile's id never changes; its
// name and languages do. No operation removes a profile.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "vault/vault.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kProfileNeedsName = "a profile needs a name you will recognise";

struct ProfileRow {
  std::string id;
  std::string name;
  std::vector<std::string> languages;
  bool operator==(const ProfileRow&) const = default;
};

// ---- Operations ----

// The first language is the pack of the open document `document`, or the
// default privacy pack when there is none. Returns "p-<slug>-<n>".
Result<std::string> create_profile(std::string_view name, std::optional<std::uint32_t> document,
                                   StoreSlot& slot = process_store());
// The id is compared exactly, the name trimmed.
Result<void> rename_profile(std::string_view id, std::string_view name,
                            StoreSlot& slot = process_store());
// Only codes of the built-in label rule sets, exactly as they are; the list
// replaces the languages whole, duplicates kept.
Result<ProfileRow> set_profile_languages(std::string_view id, std::vector<std::string> codes,
                                         StoreSlot& slot = process_store());
Result<std::vector<ProfileRow>> profiles(StoreSlot& slot = process_store());

// ---- Vault functions ----

// `name` is trimmed and not empty.
Result<std::string> create_profile_in_vault(Vault& vault, std::string name, std::string language);
Result<void> rename_profile_in_vault(Vault& vault, std::string_view id, std::string name);
Result<void> set_profile_languages_in_vault(Vault& vault, std::string_view id,
                                            std::vector<std::string> codes);
Result<std::vector<ProfileRow>> profile_rows_in_vault(Vault& vault);

// ---- Small functions ----

// ASCII capitals lowered, other letters and digits kept, anything else "-";
// dashes at both ends dropped.
std::string profile_slug(std::string_view name);

}  // namespace quillet
