// Whether a word is a name the user already taught for the document's profile;
// the name-candidate finder leaves such words out.
#pragma once

#include "vault/vault.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// ASCII case-insensitive equality with any user name (given or family) that
// applies to the profile; false while the vault is locked or has none.
bool is_known_user_name(Vault& vault, const std::optional<std::string>& profile, std::string_view word);

}  // namespace quillet
