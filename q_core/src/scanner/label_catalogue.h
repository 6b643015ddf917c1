// The built-in label rule sets a scan's languages select: their keywords after
// the universal ones, and their title words.
#pragma once

#include "scanner/rules/label_keyword.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// de, en, sv, each built afresh; the universal set is not one of them.
std::vector<LabelRuleSet> label_rule_sets();

// The universal keywords, then those of each set whose code is among `codes`,
// in catalogue order whatever the order of the codes, each set once.
std::vector<LabelKeyword> label_keywords_for(std::span<const std::string> codes);

// The title words of each set whose code is among `codes`, in catalogue order.
std::vector<std::string> titles_for(std::span<const std::string> codes);

}  // namespace quillet
