// Bringing a name list into the vault: the text is read without the locks,
// then each row goes in through the same steps as a name added by hand, each
// vault step locked on its own, so a failure part-way keeps what went before.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kNameListNotAnAnswer =
    "a list of names has no places in it yet, so it is kept for this client or for every client "
    "\u2014 \u00ABthis one place\u00BB and \u00ABthis session\u00BB are answers about a document";
inline constexpr std::string_view kNameListWithoutClient =
    "these names would be kept for this client, and this session is not in one \u2014 open a "
    "client first, or choose \u00ABeverywhere\u00BB";

struct NameImport {
  std::uint32_t added = 0;
  std::uint32_t already_known = 0;
  std::uint32_t refused = 0;  // the number of problems
  std::vector<std::string> problems;  // line problems in line order, then refused names
  std::uint32_t values = 0;
  std::vector<std::string> columns_not_used;
  bool operator==(const NameImport&) const = default;
};

// Without a scope the names are only offered, for `profile` or everywhere;
// scope profile protects them for `profile`, always everywhere. A profile
// the vault lacks is refused before anything is written.
Result<NameImport> import_user_names(std::string_view text, std::optional<std::string> profile,
                                     std::string_view language, std::optional<Scope> scope,
                                     StoreSlot& slot = process_store());

}  // namespace quillet
