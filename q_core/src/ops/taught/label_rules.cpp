/*
 * Keeps the user's label rules in two layers. The functions that take a StoreSlot clean the input
 * where there is any, run one step through slot.run and, when that step changed something, raise
 * the revision. The functions ending in _in_vault do the work on the vault model inside such a
 * step and leave the revision alone. A rule's number comes from a counter stored in the model, and
 * it is the key for removal and for the maps of words and scopes.
 */
#include "ops/taught/label_rules.h"

#include "text/normalize.h"
#include "text/trim.h"
#include "ops/taught/entities.h"
#include "ops/taught/taught_rows.h"
#include "ops/vault_access.h"

#include <algorithm>

namespace quillet {
namespace {

// One entry per rule, keyed by its number.
template <class Entry>
Result<std::map<std::uint32_t, std::string>> rule_map(Vault& vault, Entry&& entry) {
  auto model = vault_read(vault);
  if (!model) return fail(std::move(model.error()));
  std::map<std::uint32_t, std::string> out;
  for (const auto& rule : (*model)->label_rules) out.emplace(rule.number, entry(rule));
  return out;
}

}  // namespace

Result<std::uint32_t> teach_label_rule(std::string_view label, Kind kind,
                                       std::optional<std::string> profile, StoreSlot& slot) {
  std::string word = nfc_text(trim_white_space(label));
  if (word.empty()) return fail(input_refused(std::string(kRuleNeedsWord)));
  auto number = slot.run([&](Store& s) {
    return teach_label_rule_in_vault(s.vault, std::move(profile), std::move(word), kind);
  });
  // Raised after slot.run has returned and only on success, so a blank label or an unknown profile
  // leaves the revision as it was.
  if (number) bump_revision(slot);
  return number;
}

Result<void> forget_label_rule(std::uint32_t number, StoreSlot& slot) {
  auto forgotten = slot.run([&](Store& s) { return forget_label_rule_in_vault(s.vault, number); });
  if (forgotten) bump_revision(slot);
  return forgotten;
}

Result<std::vector<LabelRuleRow>> label_rules(StoreSlot& slot) {
  return slot.run([](Store& s) { return label_rule_rows_in_vault(s.vault); });
}

Result<std::uint32_t> teach_label_rule_in_vault(Vault& vault, std::optional<std::string> profile,
                                                std::string label, Kind kind) {
  const std::uint64_t now = vault.clock().unix_now();
  return vault.update([&](VaultModel& m) -> Result<std::uint32_t> {
    // Checked in the same update that adds the rule, and before a number is taken, so an unknown
    // profile uses up no number.
    if (auto known = require_known_profile(m, profile); !known) return fail(known.error());
    auto number = take_record_number(m.next_label_rule_number, m.label_rules);
    if (!number) return number;
    m.label_rules.push_back({*number, kind, std::move(profile), std::move(label), now});
    return *number;
  });
}

Result<void> forget_label_rule_in_vault(Vault& vault, std::uint32_t number) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    // erase_if returns how many rules it removed; zero means that no rule has this number, which
    // is reported as a failure.
    if (std::erase_if(m.label_rules, [&](const auto& r) { return r.number == number; }) == 0)
      return fail(not_found(std::string(kNoSuchRule)));
    return {};
  });
}

Result<std::vector<LabelRuleRow>> label_rule_rows_in_vault(Vault& vault) {
  auto model = vault_read(vault);
  if (!model) return fail(std::move(model.error()));
  std::vector<LabelRuleRow> rows;
  for (const auto& rule : (*model)->label_rules)
    rows.push_back(label_rule_row(**model, rule));
  std::sort(rows.begin(), rows.end(),
            [](const LabelRuleRow& a, const LabelRuleRow& b) { return a.number > b.number; });
  return rows;
}

Result<std::map<std::uint32_t, std::string>> label_rule_texts_in_vault(Vault& vault) {
  return rule_map(vault, [](const LabelRule& rule) { return rule.text; });
}

Result<std::map<std::uint32_t, std::string>> label_rule_scopes_in_vault(Vault& vault) {
  return rule_map(vault, [](const LabelRule& rule) {
    return std::string(rule.profile ? kRuleThisProfile : kRuleEverywhere);
  });
}

}  // namespace quillet
