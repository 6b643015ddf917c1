/*
 * Presents the scanner's built-in label sets as plain rows and narrows a caller's language codes
 * to those with a set.
 */
#include "ops/taught/rule_sets.h"

#include "platform/checked_math.h"
#include "scanner/label_catalogue.h"

#include <algorithm>

namespace quillet {

std::vector<RuleSetRow> rule_set_rows(std::span<const LabelRuleSet> sets) {
  std::vector<RuleSetRow> rows;
  rows.reserve(sets.size());
  for (const auto& set : sets)
    rows.push_back({set.code, set.name, saturated_count(set.keywords.size())});
  return rows;
}

std::vector<RuleSetRow> rule_sets() {
  const auto sets = label_rule_sets();
  return rule_set_rows(sets);
}

std::vector<std::string> label_rule_languages(std::span<const std::string> codes) {
  std::vector<std::string> selected;
  // Walking the sets, not the codes, gives the sets' order and drops repeats and unknown codes
  // without an error.
  for (auto& set : label_rule_sets())
    if (std::find(codes.begin(), codes.end(), set.code) != codes.end())
      selected.push_back(std::move(set.code));
  return selected;
}

}  // namespace quillet
