// What a run of held lines of an open document holds, for the gutter's
// table-column mode: how many protected places and how many waiting findings
// touch the lines. Changes nothing.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"

#include <cstdint>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kNoSuchLine = "that line is not in this document";

struct LineSelection {
  std::uint32_t lines = 0;
  std::uint32_t protected_cells = 0;
  std::uint32_t open_cells = 0;
  bool operator==(const LineSelection&) const = default;
};

// The two line numbers count from 0 and come in either order.
Result<LineSelection> line_selection(StoreSlot& slot, std::uint32_t session, std::uint32_t first_line,
                                     std::uint32_t last_line);

}  // namespace quillet
