// Label words of the user's own: the value written after such a word in a
// document is of the rule's kind. The vault keeps the rules; the scanner
// receives those of a document's profile beside its built-in labels.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/store.h"
#include "ops/taught/taught_rows.h"
#include "vault/vault.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::string_view kRuleNeedsWord = "a rule needs a word to look for";
inline constexpr std::string_view kNoSuchRule = "there is no rule with that number";
inline constexpr std::string_view kRuleEverywhere = "Everywhere";
inline constexpr std::string_view kRuleThisProfile = "This profile";

// The label is trimmed and NFC-normalised; a blank one is refused before the
// vault is asked. The new rule's number; raises the revision on success.
Result<std::uint32_t> teach_label_rule(std::string_view label, Kind kind,
                                       std::optional<std::string> profile,
                                       StoreSlot& slot = process_store());
// Raises the revision on success.
Result<void> forget_label_rule(std::uint32_t number, StoreSlot& slot = process_store());
// Newest rule first.
Result<std::vector<LabelRuleRow>> label_rules(StoreSlot& slot = process_store());

// ---- Vault functions ----

// `label` is already trimmed, normalised and not empty. No check for an equal
// rule: the same label twice gives two rules.
Result<std::uint32_t> teach_label_rule_in_vault(Vault& vault, std::optional<std::string> profile,
                                                std::string label, Kind kind);
Result<void> forget_label_rule_in_vault(Vault& vault, std::uint32_t number);
Result<std::vector<LabelRuleRow>> label_rule_rows_in_vault(Vault& vault);
// By rule number: the rule's word.
Result<std::map<std::uint32_t, std::string>> label_rule_texts_in_vault(Vault& vault);
// By rule number: "Everywhere" or "This profile".
Result<std::map<std::uint32_t, std::string>> label_rule_scopes_in_vault(Vault& vault);

}  // namespace quillet
