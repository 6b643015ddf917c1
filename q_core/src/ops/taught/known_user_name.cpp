/*
 * Tests a word against the user names that apply to a profile, read from the vault before the test
 * is built.
 */
#include "ops/taught/known_user_name.h"

#include "scanner/word_tests.h"
#include "ops/scan_inputs.h"

#include <memory>
#include <utility>

namespace quillet {

bool is_known_user_name(Vault& vault, const std::optional<std::string>& profile, std::string_view word) {
  return known_user_name_test(user_names_for_scan(vault, profile))(word);
}

UserNameTest known_user_name_test(std::vector<ScanUserName> names) {
  // Shared ownership lets copies of the test use one unchanging list.
  auto held = std::make_shared<const std::vector<ScanUserName>>(std::move(names));
  return [held](std::string_view word) {
    for (const ScanUserName& name : *held)
      if (equals_ignoring_ascii_case(name.name, word)) return true;
    return false;
  };
}

}  // namespace quillet
