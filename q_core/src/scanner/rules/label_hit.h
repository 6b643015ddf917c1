// The hit of a label rule, built alike by the keyword and the table pass.
#pragma once

#include "scanner/rules/label_keyword.h"
#include "scanner/scan_records.h"

#include <cstdint>
#include <string_view>

namespace quillet {

// After a label in running text: the label as written, colons removed. A
// pass gives each of its hits' sentences to `sentences`, so that hits after
// the same label share one.
ScanHit label_hit_after(const LabelKeyword& keyword, std::string_view label, std::uint64_t start,
                        std::uint64_t end, SharedTextPool& sentences);
// Under a header cell of a table: the cell's text as cut.
ScanHit label_hit_under(const LabelKeyword& keyword, std::string_view header, std::uint64_t start,
                        std::uint64_t end, SharedTextPool& sentences);

}  // namespace quillet
