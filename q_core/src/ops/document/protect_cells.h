// The column act: the user selects inside one cell of a table written as
// plain lines, and the cell of the same column is protected on every line of
// a range, each cell as a value of its own. The cells are protected one by
// one, each in locked steps of its own.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "ops/document/protect_outcome.h"
#include "ops/store.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kColumnInRequest =
    "a column act asks about a table, and the request is not one: the selection lands in the request";
inline constexpr std::string_view kSelectionOnNoLine = "that selection is not on a line of this document";

struct ColumnChoice {
  std::uint32_t column = 0;
  std::uint32_t first_line = 0;
  std::uint32_t last_line = 0;
  bool operator==(const ColumnChoice&) const = default;
};

// The cell the selection starts in, and the line range in order.
Result<ColumnChoice> column_of_selection_locked(StoreSlot& slot, std::uint32_t session, Span selection,
                                                std::uint32_t line, std::uint32_t other_line);

// The cell of the column on each line of the range that exists and has it, in
// UTF-16 units; lines past the text cost nothing.
Result<std::vector<Span>> column_cells_locked(StoreSlot& slot, std::uint32_t session, std::uint32_t first_line,
                                              std::uint32_t last_line, std::uint32_t column);

// When a cell is refused half-way, the cells before it stay protected but the
// document is neither kept nor counted.
Result<ProtectOutcome> protect_cell_in_lines(StoreSlot& slot, std::uint32_t session, Span selection,
                                             std::uint32_t line, std::uint32_t other_line, Scope scope, Kind kind);

}  // namespace quillet
