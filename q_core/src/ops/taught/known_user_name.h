// Whether a word is a name the user already taught for the document's profile;
// the name-candidate finder leaves such words out.
#pragma once

#include "scanner/name_candidates.h"
#include "scanner/scan_records.h"
#include "vault/vault.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// ASCII case-insensitive equality with any user name (given or family) that
// applies to the profile; false while the vault is locked or has none.
bool is_known_user_name(Vault& vault, const std::optional<std::string>& profile, std::string_view word);

// The same test over names read from the vault once, for a whole document:
// equal length and equal bytes once ASCII capitals are lowered on both sides.
UserNameTest known_user_name_test(std::vector<ScanUserName> names);

}  // namespace quillet
