// The scanner's one entry point: every detector over one text, their hits
// filtered and merged into disjoint places in text order.
#pragma once

#include "scanner/hit_filters.h"
#include "scanner/rules/label_keyword.h"
#include "scanner/scan_records.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// `codes`: the languages to read the text in, in the caller's order. The
// vault's lists (taught keywords, known values longest spelling first,
// exceptions, user names) are empty while it is locked. `separator`: for a
// document read from a delimited file (.csv), its field separator
// (field_separator_of its text), which then splits words and table cells
// like white space. Pure: keeps nothing, never fails. Every offset is a byte
// offset into `text`; no two hits overlap.
std::vector<ScanHit> scan_text(std::string_view text, std::span<const std::string> codes,
                               std::span<const LabelKeyword> taught_keywords,
                               std::span<const KnownValue> known_values,
                               std::span<const ScanException> exceptions,
                               std::span<const ScanUserName> user_names,
                               FieldSeparator separator = FieldSeparator::None);

}  // namespace quillet
