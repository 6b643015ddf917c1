/*
 * Compares a word with each user name the vault yields for a profile and stops at the first match.
 */
#include "ops/known_user_name.h"

#include "scanner/word_tests.h"
#include "ops/scan_inputs.h"

namespace quillet {

bool is_known_user_name(Vault& vault, const std::optional<std::string>& profile, std::string_view word) {
  for (const ScanUserName& name : user_names_for_scan(vault, profile)) {
    if (equals_ignoring_ascii_case(name.name, word)) return true;
  }
  return false;
}

}  // namespace quillet
