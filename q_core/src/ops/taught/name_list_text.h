// A name list as the user brings it: a small CSV text, one name per row with
// its type, optionally the person's values in further columns and a source
// and licence for the names. Reading it needs no vault; every line it cannot
// use becomes a problem sentence and the rest are rows to add.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/taught/user_names.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {

inline constexpr std::string_view kEmptyNameList = "that file is empty";
inline constexpr std::string_view kNameListHeader =
    "the first line must name the columns, and must include \u00ABname\u00BB and \u00ABtype\u00BB "
    "\u2014 for example: name,type or name,type,kundnummer,avtal";

struct NameListValue {
  Kind kind = Kind::Custom;
  std::string text;  // trimmed, never empty
  bool operator==(const NameListValue&) const = default;
};

struct NameListRow {
  std::string name;  // trimmed
  UserNameKind kind = UserNameKind::Given;
  std::vector<NameListValue> values;  // in header order
  std::optional<std::string> source;  // present when the header has the column and the row reaches it
  std::optional<std::string> licence;
  bool operator==(const NameListRow&) const = default;
};

struct NameListText {
  std::vector<NameListRow> rows;
  std::vector<std::string> problems;          // "line N: ...", in line order
  std::vector<std::string> columns_not_used;  // trimmed header texts
};

// Refused only for a text without a non-blank line or a header without the
// name and type columns.
Result<NameListText> read_name_list(std::string_view text);

// The fields of one line: split at ";" when it has one and no ",", else at
// ","; double quotes switch quoting and are dropped.
std::vector<std::string> name_list_fields(std::string_view line);

// The kind of a value column's header (already trimmed and lower-cased); none
// when it names no kind.
std::optional<Kind> value_column_kind(std::string_view header);

}  // namespace quillet
