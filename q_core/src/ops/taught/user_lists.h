// The user's lists as a whole: listing them with their counts, switching one
// off or on, moving its names to another language, forgetting its names.
// A list is not stored as such: it exists while a list setting, a user
// name's language or a value's list names it.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "vault/vault_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kSameListLanguage = "that list is already this language";

struct UserListRow {
  std::string language;
  std::uint32_t names = 0;   // user names, and person or company values
  std::uint32_t values = 0;  // values of every other kind
  bool enabled = true;
  bool operator==(const UserListRow&) const = default;
};

// In byte order of the code.
Result<std::vector<UserListRow>> user_lists(StoreSlot& slot = process_store());
// How many user names forget_user_list would remove.
Result<std::uint32_t> user_list_plan(std::string_view list, StoreSlot& slot = process_store());
// Both codes are checked as languages; values keep their list. Raises the
// revision.
Result<std::uint32_t> move_user_list(std::string_view from, std::string_view to,
                                     StoreSlot& slot = process_store());
// Removes the list's user names and setting; its values stay. Raises the
// revision.
Result<std::uint32_t> forget_user_list(std::string_view list, StoreSlot& slot = process_store());
// Any text gains a setting; the list is compared byte for byte. Raises the
// revision.
Result<void> set_user_list_enabled(std::string_view list, bool enabled,
                                   StoreSlot& slot = process_store());

std::vector<UserListRow> user_list_rows(const VaultModel& model);

}  // namespace quillet
