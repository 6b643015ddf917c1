// The user's names as the vault screen lists them: the given and family
// names, and the persons and firms in "Names you added".
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "ops/taught/user_names.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct UserNameRow {
  std::uint32_t number = 0;             // the user name's, or the value's
  std::optional<std::uint32_t> entity;  // the identity of a value row
  std::string name;
  UserNameKind kind = UserNameKind::Given;
  bool always = false;
  std::optional<std::string> profile;
  std::uint64_t taught = 0;
  std::string language;
  bool operator==(const UserNameRow&) const = default;
};

struct TaughtNameRow {
  std::uint32_t number = 0;
  std::string name;
  bool family = false;
  std::optional<std::string> profile;
  std::uint64_t taught = 0;
  bool operator==(const TaughtNameRow&) const = default;
};

// The names without a profile and those of `profile`; a value whose text a
// listed user name has (ASCII case aside) is not listed again. Newest first,
// then by name.
Result<std::vector<UserNameRow>> user_names(std::optional<std::string> profile,
                                            StoreSlot& slot = process_store());
// Every user name of every profile and list; newest first, then highest number.
Result<std::vector<TaughtNameRow>> taught_names(StoreSlot& slot = process_store());

// user_names on contents the caller has read.
std::vector<UserNameRow> user_name_rows(const VaultModel& model,
                                        const std::optional<std::string>& profile);

}  // namespace quillet
