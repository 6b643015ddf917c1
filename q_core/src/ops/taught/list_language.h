// A user list is a language: the names and values the user adds or imports
// are grouped under the two-letter code of the language they come from, and a
// list can be switched off without losing them.
#pragma once

#include "types/api_error.h"
#include "vault/vault_model.h"

#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kUnknownListLanguage =
    " is not a language this build knows; a list is a language, one for each";

// The code trimmed, NFC-normalised and lower-cased when it is one of the
// languages this build knows; refused otherwise, the code quoted.
Result<std::string> check_list_language(std::string_view text);

// Gives the list a setting, switched on, unless one has its exact name.
void ensure_list_setting(VaultModel& model, std::string_view list);

}  // namespace quillet
