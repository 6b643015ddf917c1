/*
 * Gathers from the vault model the lists a scan starts from, and keeps the record of words that
 * were protected. The functions taking a Vault run its activity check first, then filter the
 * model's records by profile. known_values merges identity spellings with exemptions and compares
 * NFC forms to drop an exemption that an identity already spells. add_protected_word updates or
 * appends an exemption through an ExemptionIndex, whose positions hold only while exemptions are
 * added at the end and each one is reported to it.
 */
#include "ops/scan_inputs.h"

#include "text/normalize.h"
#include "text/trim.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace quillet {

namespace {

// Indexed by the numeric value of EntityKind, so the order must match the enum's, and a sixth kind
// would need a sixth word here.
constexpr std::array<std::string_view, 5> kEntityKindCapitals = {"CLIENT", "PERSON", "COMPANY",
                                                                 "PROJECT", "CUSTOM"};

// A list without a settings record counts as switched on; a single disabled record bearing its
// name switches it off.
bool list_switched_off(const VaultModel& model, std::string_view list) {
  return std::any_of(model.list_settings.begin(), model.list_settings.end(),
                     [&](const ListSetting& s) { return s.list == list && !s.enabled; });
}

// Whether one of the exemption's reaches covers the present context.
bool reach_covers(const ExemptionReach& reach, const std::optional<std::string>& profile,
                  bool in_conversation, std::uint32_t conversation) {
  if (std::holds_alternative<exemption_reach::Everywhere>(reach)) return true;
  if (const auto* p = std::get_if<exemption_reach::Profile>(&reach))
    return profile && *profile == p->id;
  // Whatever is neither of the two reaches above must be a session, as std::get throws for another
  // alternative. The number counts only inside a conversation, so outside one its value does not
  // matter.
  const auto& s = std::get<exemption_reach::Session>(reach);
  return in_conversation && s.number == conversation;
}

}  // namespace

// Appended in order: GCC 12 warns falsely (-Wrestrict) on inserting the zero
// in front.
std::string holder_text(EntityKind kind, std::uint32_t number) {
  std::string out(kEntityKindCapitals[static_cast<std::size_t>(kind)]);
  out += " #";
  if (number < 10) out += '0';  // at least two digits
  out += std::to_string(number);
  return out;
}

bool applies_to_profile(const std::optional<std::string>& record_profile,
                        const std::optional<std::string>& profile) {
  // A record tied to a profile does not apply to a document that has none.
  return !record_profile || (profile && *record_profile == *profile);
}

std::vector<KnownValue> known_values(const VaultModel& model,
                                     const std::optional<std::string>& profile,
                                     bool in_conversation, std::uint32_t conversation) {
  std::vector<KnownValue> out;
  for (const auto& identity : model.identities) {
    if (!applies_to_profile(identity.profile, profile)) continue;
    const std::string holder = holder_text(identity.entity_kind, identity.number);
    for (const auto& value : identity.values) {
      if (value.policy == Policy::Manual) continue;
      if (value.list && list_switched_off(model, *value.list)) continue;
      auto add = [&](const std::string& spelling) {
        if (!spelling.empty())
          out.push_back(KnownValue{spelling, holder, identity.number, value.policy, value.kind});
      };
      for (const auto& spelling : spellings_of(value)) add(spelling);
    }
  }
  // Taken before the exemptions are added, so it holds identity spellings only: a vault value
  // displaces an exemption with the same text, but exemptions do not displace each other. Values
  // skipped above, manual ones or those of a switched-off list, displace nothing.
  const std::set<std::string> known = normalised_spelling_set(out);
  for (const auto& exemption : model.exemptions) {
    if (is_blank(exemption.text) || known.contains(nfc_text(exemption.text))) continue;
    // An exemption without reaches is handed over in every context, because any_of is false for an
    // empty list.
    if (std::any_of(exemption.reaches.begin(), exemption.reaches.end(), [&](const auto& r) {
          return reach_covers(r, profile, in_conversation, conversation);
        }))
      continue;
    out.push_back(KnownValue{exemption.text, std::string(kProtectedWordHolder), 0, Policy::Always,
                             exemption.kind});
  }
  // Length is counted in bytes, so in UTF-8 "Zoë" with 4 comes before "Max" with 3. Among equal
  // lengths, identity spellings stay ahead of exemptions.
  std::stable_sort(out.begin(), out.end(), [](const KnownValue& a, const KnownValue& b) {
    return a.spelling.size() > b.spelling.size();
  });
  return out;
}

std::vector<std::string> spellings_of(const VaultValue& value) {
  std::vector<std::string> out{value.text};
  out.insert(out.end(), value.aliases.begin(), value.aliases.end());
  return out;
}

std::set<std::string> normalised_spelling_set(const std::vector<KnownValue>& values) {
  std::set<std::string> out;
  for (const auto& v : values) out.insert(nfc_text(v.spelling));
  return out;
}

const Exemption* first_exemption_with(const VaultModel& model, std::string_view text) {
  auto it = std::find_if(model.exemptions.begin(), model.exemptions.end(),
                         [&](const Exemption& e) { return same_normalised_text(e.text, text); });
  return it == model.exemptions.end() ? nullptr : &*it;
}

Exemption* first_exemption_with(VaultModel& model, std::string_view text) {
  // as_const selects the const overload; without it this function would call itself endlessly.
  // Casting const away again is allowed because the caller passed a model it may change.
  return const_cast<Exemption*>(first_exemption_with(std::as_const(model), text));
}

// try_emplace leaves an existing key alone, so when the exemptions at positions 2 and 5 share an
// NFC form, find answers 2.
ExemptionIndex::ExemptionIndex(const VaultModel& model) {
  for (std::size_t i = 0; i < model.exemptions.size(); ++i)
    first_.try_emplace(nfc_text(model.exemptions[i].text), i);
}

std::optional<std::size_t> ExemptionIndex::find(std::string_view text) const {
  const auto it = first_.find(nfc_text(text));
  if (it == first_.end()) return std::nullopt;
  return it->second;
}

// To be called once after each push_back: it reads only the last exemption, so one appended
// without a call stays unknown to find.
void ExemptionIndex::appended(const VaultModel& model) {
  first_.try_emplace(nfc_text(model.exemptions.back().text), model.exemptions.size() - 1);
}

// Builds a whole index for one word, which walks every exemption; a caller with many words should
// share one index through the overload below.
Result<bool> add_protected_word(VaultModel& model, Kind kind, std::string_view text,
                        std::string_view token, std::uint64_t now) {
  ExemptionIndex index(model);
  return add_protected_word(model, index, kind, text, token, now);
}

Result<bool> add_protected_word(VaultModel& model, ExemptionIndex& index, Kind kind,
                                std::string_view text, std::string_view token, std::uint64_t now) {
  // Blank text or an empty token is no error: nothing is remembered and the answer is "unchanged".
  if (is_blank(text) || token.empty()) return false;
  if (const auto at = index.find(text)) {
    Exemption* found = &model.exemptions[*at];
    const bool holds = std::find(found->tokens.begin(), found->tokens.end(), token) !=
                       found->tokens.end();
    // A known word gains the token if it lacks it and takes the latest kind, while its number,
    // first spelling, taught time and reaches stay as they were.
    if (holds && found->kind == kind) return false;
    if (!holds) found->tokens.emplace_back(token);
    found->kind = kind;
    return true;
  }
  // A long document remembers a hundred thousand words at once: the walk for
  // a record holding the largest number is needed only once the counter has
  // reached it, not for every word.
  const bool counter_at_end = model.next_exemption_number == std::numeric_limits<std::uint32_t>::max();
  // The number is taken before the record is built, so a refusal leaves the exemptions and the
  // index as they were.
  auto number = take_record_number(model.next_exemption_number,
                                   counter_at_end && largest_number_taken(model.exemptions));
  if (!number) return fail(std::move(number.error()));
  Exemption added;
  added.number = *number;
  added.kind = kind;
  added.text = std::string(text);
  added.taught = now;
  added.tokens.emplace_back(token);
  model.exemptions.push_back(std::move(added));
  // Without this, the same text later in the document would not be found and would be appended a
  // second time.
  index.appended(model);
  return true;
}

std::vector<ScanException> exceptions_for_scan(Vault& vault,
                                              const std::optional<std::string>& profile) {
  std::vector<ScanException> out;
  // The check has to come before model() is dereferenced, here and in the three functions below.
  if (!vault.check_activity(true)) return out;
  for (const auto& e : vault.model()->exceptions)
    if (applies_to_profile(e.profile, profile)) out.push_back({e.kind, e.text});
  return out;
}

std::vector<LabelKeyword> label_rules_for_scan(Vault& vault,
                                               const std::optional<std::string>& profile) {
  std::vector<LabelKeyword> out;
  if (!vault.check_activity(true)) return out;
  for (const auto& rule : vault.model()->label_rules)
    if (applies_to_profile(rule.profile, profile))
      out.push_back(taught_label_keyword(rule.number, rule.text, rule.kind));
  return out;
}

std::vector<ScanUserName> user_names_for_scan(Vault& vault,
                                              const std::optional<std::string>& profile) {
  std::vector<ScanUserName> out;
  if (!vault.check_activity(true)) return out;
  const VaultModel& model = *vault.model();
  for (const auto& n : model.user_names) {
    // A name from a switched-off list is left out even when its scope fits the profile.
    if (!applies_to_profile(n.scope, profile) || list_switched_off(model, n.list)) continue;
    out.push_back(ScanUserName{n.name, n.family ? ScanUserName::Part::Family
                                                : ScanUserName::Part::Given});
  }
  return out;
}

std::vector<KnownValue> known_values_for_scan(Vault& vault,
                                              const std::optional<std::string>& profile,
                                              bool in_conversation, std::uint32_t conversation) {
  if (!vault.check_activity(true)) return {};
  return known_values(*vault.model(), profile, in_conversation, conversation);
}

}  // namespace quillet
