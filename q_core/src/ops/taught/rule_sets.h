// The built-in label rule sets as the privacy rules show them, and which of
// them a list of language codes selects.
#pragma once

#include "scanner/rules/label_keyword.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillet {

struct RuleSetRow {
  std::string code;
  std::string name;
  std::uint32_t keywords = 0;
  bool operator==(const RuleSetRow&) const = default;
};

// One row per set, in the sets' order.
std::vector<RuleSetRow> rule_set_rows(std::span<const LabelRuleSet> sets);

// The built-in sets' rows. Reads no state and never fails.
std::vector<RuleSetRow> rule_sets();

// The codes of the built-in sets that `codes` names, byte for byte, each once
// and in the sets' order whatever the order of `codes`.
std::vector<std::string> label_rule_languages(std::span<const std::string> codes);

}  // namespace quillet
