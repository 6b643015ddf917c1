// Everything the user taught that changes what is protected, in one read:
// taught values, exceptions and label rules, the built-in rule sets, and the
// rule sets a profile's languages select.
#pragma once

#include "types/api_error.h"
#include "ops/taught/rule_sets.h"
#include "ops/store.h"
#include "ops/taught/taught_rows.h"
#include "vault/vault.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct PrivacyRulesSnapshot {
  std::uint32_t revision = 0;
  std::optional<std::string> profile;
  std::vector<TaughtValueRow> taught_values;
  std::vector<TaughtExceptionRow> taught_exceptions;
  std::vector<LabelRuleRow> label_rules;  // highest number first
  std::vector<RuleSetRow> rule_sets;
  std::vector<std::string> profile_languages;
  bool flag = true;
  bool operator==(const PrivacyRulesSnapshot&) const = default;
};

// With a profile id, only what holds everywhere or for exactly that id. An
// unknown id is no failure. vaultLocked unless the vault is unlocked.
Result<PrivacyRulesSnapshot> privacy_rules_snapshot(std::optional<std::string> profile,
                                                    StoreSlot& slot = process_store());

// Inside a locked step; `revision` is the store's, read in the same step.
Result<PrivacyRulesSnapshot> privacy_rules_in_vault(Vault& vault,
                                                    const std::optional<std::string>& profile,
                                                    std::uint32_t revision);

}  // namespace quillet
