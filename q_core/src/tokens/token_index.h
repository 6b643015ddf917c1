// token_for_value for many lookups in a row: the table's spellings are
// normalised once instead of at every lookup, so protecting thousands of
// places stays linear in their number.
#pragma once

#include "tokens/token_table.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quillet {

class TokenIndex {
public:
  explicit TokenIndex(const TokenTable& table);

  // Exactly token_for_value(table, value) for the table as indexed plus what
  // was added since.
  std::optional<std::string> find(std::string_view value) const;

  // Records a newly inserted entry. Only for a value no indexed entry holds
  // (find gave nothing), which keeps find equal to token_for_value.
  void add(std::string_view value, std::string token);

private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // NFC spelling -> first token
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> by_spelling_;
};

}  // namespace quillet
