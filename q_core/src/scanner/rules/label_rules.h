// Label rules: values found by the words that label them, after a label in
// running text or under a header cell of a plain-text table.
#pragma once

#include "scanner/rules/label_keyword.h"
#include "scanner/rules/written_dates.h"
#include "scanner/scan_records.h"
#include "scanner/word_ids.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The hits after labels, then those under table headers. `keywords` holds the
// universal set, the sets of the scan's languages and then the taught rules;
// `titles` the lower-case title words skipped before a name; `dates` the
// words of a date written out in the scan's languages.
std::vector<ScanHit> apply_label_rules(std::string_view text,
                                       std::span<const LabelKeyword> keywords,
                                       std::span<const std::string> titles, const DateWords& dates);
// The same over the scan's words (split_words of the text with `separator`),
// added to the end of `hits`; the cells of a delimited text's tables lie
// between its separators.
void add_label_rule_hits(std::string_view text, const std::vector<WordSpan>& words, const WordIds& ids,
                         FieldSeparator separator,
                         std::span<const LabelKeyword> keywords, std::span<const std::string> titles,
                         const DateWords& dates, std::vector<ScanHit>& hits);

}  // namespace quillet
