// What the names panel and the name lists show: names taught as first names
// or surnames, the person and company values kept as added names, the lists
// they belong to, and what importing a list of names did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

// A taught first name or surname, or a person's or company's name kept as a
// vault value. In this order on the wire.
enum class UserNameKind : std::uint8_t { Given, Family, Person, Company };

struct TaughtNameRow {
  std::uint32_t number = 0;
  std::string name;
  bool family = false;
  std::optional<std::string> profile;
  std::uint64_t taught = 0;
  bool operator==(const TaughtNameRow&) const = default;
};

struct UserNameRow {
  std::uint32_t number = 0;               // the taught name's, or the value's
  std::optional<std::uint32_t> identity;  // absent for a taught name
  std::string name;
  UserNameKind kind = UserNameKind::Given;
  bool always_protected = false;
  std::optional<std::string> profile;
  std::uint64_t taught = 0;
  std::string language;  // the list it belongs to
  bool operator==(const UserNameRow&) const = default;
};

struct UserListRow {
  std::string language;
  std::uint32_t names = 0;   // taught names and person and company values
  std::uint32_t values = 0;  // values of every other kind
  bool enabled = true;
  bool operator==(const UserListRow&) const = default;
};

struct NameImport {
  std::uint32_t added = 0;
  std::uint32_t already_known = 0;
  std::uint32_t refused = 0;
  std::vector<std::string> refusals;  // "line 3: ..."
  std::uint32_t values = 0;           // person and company lines kept as values
  std::vector<std::string> columns_not_used;
  bool operator==(const NameImport&) const = default;
};

}  // namespace quillet
