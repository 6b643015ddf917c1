// Remembering a value protected in a document for a profile or for every
// profile: it joins the values of a learned identity of that reach, made on
// first use, so later scans protect it wherever it stands.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "vault/vault.h"
#include "vault/vault_model.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kLearnedEverywhere = "Learned from your documents";
inline constexpr std::string_view kLearnedForProfile = "Learned from this client's documents";

// The text is one of the value's spellings after NFC of both, case kept.
bool value_has_spelling(const VaultValue& value, std::string_view text);

// A vault change inside the caller's step. A spelling an identity of the same
// reach already has adds nothing, but the vault is written all the same.
Result<void> teach_value_in_vault(Vault& vault, std::string_view text,
                                  const std::optional<std::string>& profile, Kind kind);

}  // namespace quillet
