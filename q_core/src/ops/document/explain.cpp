/*
 * Answers why a selected place is protected. explain turns the selection into text, asks the vault
 * about it in separate store steps, then finds the document again and calls build_explanation,
 * which needs no store. That one picks the protection and its finding, works out the taught rule
 * and the flags, and derives the reason, details and reach from them. Many of these choices rest
 * on how rule strings are spelled, so a changed prefix changes what is explained.
 */
#include "ops/document/explain.h"

#include "scanner/label_catalogue.h"
#include "scanner/registry.h"
#include "platform/checked_math.h"
#include "text/date_in_words.h"
#include "text/offsets.h"
#include "ops/document/explanation_texts.h"
#include "ops/taught/label_rules.h"
#include "ops/store.h"
#include "ops/scan_inputs.h"

#include <algorithm>
#include <charconv>

namespace quillet {
namespace {

using T = ExplanationText;

// This prefix begins with the shorter one below, so a match of "you:" alone does not promise a
// rule number.
constexpr std::string_view kTaughtRulePrefix = "you:u";
constexpr std::string_view kTaughtPrefix = "you:";
constexpr std::string_view kPartSeparator = " \u00B7 ";

std::string text_of(T which) { return std::string(explanation_text(which)); }

// The selection as byte offsets of the document's text.
Result<std::pair<std::size_t, std::size_t>> selected_bytes(const Bench& bench, Span span) {
  // A reversed span must not get past here: explain subtracts start from end to cut out the text,
  // and the unsigned difference would wrap.
  if (span.end <= span.start)
    return fail(bad_span(explanation_text(
        T::EmptySelection, {std::to_string(span.start), std::to_string(span.end)})));
  auto start = unit_to_byte_offset(bench.text, span.start);
  if (!start) return fail(std::move(start.error()));
  auto end = unit_to_byte_offset(bench.text, span.end);
  if (!end) return fail(std::move(end.error()));
  return std::pair{*start, *end};
}

template <class Place>
bool overlaps(const Place& place, std::size_t start, std::size_t end) {
  // Both ranges are half-open: [3,5) and [5,8) only touch, while [3,6) and [5,8) share byte 5.
  return place.start < end && start < place.end;
}

// The taught rule behind the protection: from its own reason when a taught
// rule made it, else from the first taught rule among the finding's others.
std::optional<std::uint32_t> rule_number_of(const Protection& p, const BenchFinding* f) {
  // Such a reason settles the matter even when no number can be read from it; the finding's other
  // rules are not tried then.
  if (p.source == Source::ByHand && p.reason.starts_with(kTaughtPrefix))
    return taught_rule_number(p.reason);
  if (!f) return std::nullopt;
  // The first entry with the prefix decides, whether or not its number can be read.
  for (const auto& other : f->more)
    if (other.size() >= kTaughtRulePrefix.size() && other.starts_with(kTaughtRulePrefix))
      return taught_rule_number(other);
  return std::nullopt;
}

struct Flags {
  bool rule_place = false;
  bool kept_word = false;
  bool taught_rule = false;
};

Flags flags_of(const Protection& p, const std::optional<std::uint32_t>& rule) {
  Flags flags;
  flags.rule_place = p.source == Source::ByHand && p.reason.starts_with(kTaughtPrefix);
  flags.kept_word = p.source == Source::Vault &&
                    p.reason == std::string("vault:").append(kProtectedWordHolder);
  // A kept word counts as taught only when a rule was found behind it; otherwise why_of calls it a
  // kept word.
  flags.taught_rule = flags.rule_place || (rule && flags.kept_word);
  return flags;
}

std::string why_of(const Protection& p, const Flags& flags) {
  // Comes before the switch because these protections have the source ByHand or Vault, and would
  // get the sentence for a plain selection or a kept word there.
  if (flags.taught_rule) return text_of(T::TaughtRule);
  switch (p.source) {
    case Source::ByHand:
      return text_of(T::ByHand);
    case Source::GeneralRule:
      return text_of(p.decided_by_you ? T::ShapeAgreed : T::Shape);
    case Source::LanguagePack: {
      const std::string described = describe_rule_id(p.reason);
      // For a German rule the line is "A German privacy rule", and once agreed "A German privacy
      // rule found it, and you agreed".
      return p.decided_by_you ? explanation_text(T::FoundAgreed, {described}) : described;
    }
    case Source::Vault:
      break;
  }
  return text_of(flags.kept_word ? T::KeptWord : T::VaultValue);
}

// The finding's lines: how many agree, the taught rules among them, its own
// explanation without what the other lines say already, then the others.
void finding_details(const BenchFinding& f, const std::map<std::uint32_t, std::string>& words,
                     std::vector<std::string>& out) {
  // The list holds the further rules only, and the finding's own is the one added: two entries
  // read "3 rules agree".
  if (!f.more.empty())
    out.push_back(explanation_text(T::RulesAgree, {std::to_string(f.more.size() + 1)}));
  std::vector<std::string> others;
  for (const auto& entry : f.more) {
    // The test below relies on the wording of TaughtRule and TaughtToProtect, which both begin
    // with "You taught". Reworded in the table, taught rules would land among the others, after
    // the explanation.
    std::string line = describe_claimant(entry, words);
    (line.starts_with("You taught") ? out : others).push_back(std::move(line));
  }
  const std::string_view text = f.explanation;
  for (std::size_t from = 0;;) {
    const std::size_t cut = text.find(kPartSeparator, from);
    // Without a further separator the cut is npos, and as a length that takes the rest of the
    // text.
    const std::string_view part = text.substr(from, cut == std::string_view::npos ? cut : cut - from);
    // A part is dropped when it is word for word the "agreed as well" line of an entry, because
    // describe_claimant has already given that entry a line.
    const bool said = std::any_of(f.more.begin(), f.more.end(), [&](const std::string& entry) {
      return part == explanation_text(T::AgreedAsWell, {entry});
    });
    if (!said) out.emplace_back(part);
    if (cut == std::string_view::npos) break;
    from = cut + kPartSeparator.size();
  }
  for (auto& line : others) out.push_back(std::move(line));
}

std::string where_by_scope(Scope scope, const Bench& bench) {
  switch (scope) {
    case Scope::Once:
      return text_of(T::OnePlace);
    case Scope::Conversation:
      return text_of(T::Session);
    case Scope::Profile:
      // Without a profile on the document, this scope is shown as the session.
      return text_of(bench.profile ? T::Profile : T::Session);
    case Scope::Always:
      break;
  }
  return text_of(T::Everywhere);
}

}  // namespace

Result<Explanation> explain(std::uint32_t session, Span span, StoreSlot& slot) {
  // The text is copied out of the step, since the vault is asked in later steps and no reference
  // into the bench may outlive this one.
  auto selected = slot.run([&](Store& s) -> Result<std::string> {
    const Bench* bench = find_bench(s, session);
    if (!bench) return fail(invalid_session());
    auto bytes = selected_bytes(*bench, span);
    if (!bytes) return fail(std::move(bytes.error()));
    return bench->text.substr(bytes->first, bytes->second - bytes->first);
  });
  if (!selected) return fail(std::move(selected.error()));

  ExplainFacts facts;
  // A vault that cannot answer costs only its facts: a failed result becomes none here and an
  // empty map below, and the explanation is still built.
  facts.value = slot.run([&](Store& s) {
    return value_spellings_in_vault(s.vault, *selected).value_or(std::nullopt);
  });
  facts.rule_scopes = slot.run([](Store& s) {
    return label_rule_scopes_in_vault(s.vault).value_or(std::map<std::uint32_t, std::string>{});
  });
  facts.rule_words = slot.run([](Store& s) {
    return label_rule_texts_in_vault(s.vault).value_or(std::map<std::uint32_t, std::string>{});
  });

  // The document may have been closed or changed between the steps, so it is looked up and the
  // selection converted again.
  return slot.run([&](Store& s) -> Result<Explanation> {
    const Bench* bench = find_bench(s, session);
    if (!bench) return fail(invalid_session());
    auto bytes = selected_bytes(*bench, span);
    if (!bytes) return fail(std::move(bytes.error()));
    return build_explanation(*bench, bytes->first, bytes->second, facts);
  });
}

Result<Explanation> build_explanation(const Bench& bench, std::size_t start, std::size_t end,
                                      const ExplainFacts& facts) {
  // When the selection touches several protections, the first in the bench's list is explained,
  // not the longest or nearest.
  auto p_at = std::find_if(bench.protections.begin(), bench.protections.end(),
                           [&](const Protection& p) { return overlaps(p, start, end); });
  if (p_at == bench.protections.end())
    return fail(bad_span(text_of(T::NothingProtected)));
  const Protection& p = *p_at;
  // Searched over the whole protection rather than the selection, so selecting any part of the
  // protection leads to the same finding.
  auto f_at = std::find_if(bench.findings.begin(), bench.findings.end(),
                           [&](const BenchFinding& f) { return overlaps(f, p.start, p.end); });
  const BenchFinding* f = f_at == bench.findings.end() ? nullptr : &*f_at;
  const std::optional<std::uint32_t> rule = rule_number_of(p, f);
  const Flags flags = flags_of(p, rule);

  Explanation out;
  out.why = why_of(p, flags);
  if (f)
    finding_details(*f, facts.rule_words, out.details);
  else if (p.source == Source::ByHand)
    out.details.push_back(text_of(T::SelectedYourself));
  if (facts.value && facts.value->taught != 0)
    out.details.push_back(explanation_text(T::KeptSince, {date_in_words(facts.value->taught)}));
  // The bare reason stands in only when nothing above gave a line. The note on the last scan comes
  // after this test, so that it does not keep the reason out.
  if (out.details.empty()) out.details.push_back(p.reason);
  if (p.missed_by_last_scan) out.details.push_back(text_of(T::MissedByLastScan));

  if (flags.taught_rule) {
    // A rule without a readable number, or one the vault gave no scope for, is shown as reaching
    // everywhere; with a locked vault the map is empty.
    auto scope = rule ? facts.rule_scopes.find(*rule) : facts.rule_scopes.end();
    out.where_it_applies = scope != facts.rule_scopes.end() ? scope->second : text_of(T::Everywhere);
  } else {
    out.where_it_applies = where_by_scope(p.scope, bench);
  }
  // Teaching a rule or keeping a word counts as the user's decision even where the protection
  // itself is not marked so.
  out.decided_by_you = p.decided_by_you || flags.taught_rule || flags.kept_word;
  out.kind = p.kind;
  out.scope = p.scope;
  out.token = p.token;
  out.places = saturated_count(static_cast<std::size_t>(
      std::count_if(bench.protections.begin(), bench.protections.end(),
                    [&](const Protection& q) { return q.token == p.token; })));
  // These facts belong to the selected text, not the whole protection: with half a name selected,
  // the vault was asked about that half.
  if (facts.value) {
    out.taught_on = facts.value->taught;
    out.entity = facts.value->identity;
    out.value = facts.value->value;
    out.other_spellings = facts.value->aliases;
    out.reach = facts.value->in_profile ? TaughtReach::ThisProfile : TaughtReach::Everywhere;
  }
  return out;
}

std::string describe_rule_id(std::string_view rule) {
  // "ab:1" gives the code "ab". Without a colon, find returns npos and the whole rule is the code.
  const std::string_view code = rule.substr(0, rule.find(':'));
  const auto sets = label_rule_sets();
  auto set = std::find_if(sets.begin(), sets.end(),
                          [&](const LabelRuleSet& s) { return s.code == code; });
  if (set == sets.end()) return text_of(T::PrivacyRule);
  const auto pack = find_pack(code);
  // The pack's English name is preferred, and the label set's own name serves where no pack has
  // the code.
  const std::string name = pack ? std::string(pack->english_name) : set->name;
  return explanation_text(T::NamedPrivacyRule, {name});
}

std::string describe_claimant(std::string_view rule,
                              const std::map<std::uint32_t, std::string>& rule_words) {
  // The longer prefix goes first. "you:u7" without words for rule 7 falls through to the plain
  // taught sentence, as it begins with "you:" too.
  if (rule.size() > 4 && rule.starts_with(kTaughtRulePrefix)) {
    const auto number = taught_rule_number(rule);
    auto word = number ? rule_words.find(*number) : rule_words.end();
    if (word != rule_words.end()) return explanation_text(T::TaughtToProtect, {word->second});
  }
  if (rule.size() >= 4 && rule.starts_with(kTaughtPrefix)) return text_of(T::TaughtRule);
  return explanation_text(T::AgreedAsWell, {rule});
}

std::optional<std::uint32_t> taught_rule_number(std::string_view rule) {
  if (!rule.starts_with(kTaughtRulePrefix)) return std::nullopt;
  std::string_view digits = rule.substr(kTaughtRulePrefix.size());
  // std::from_chars accepts no plus sign, so one is taken off here: "you:u+7" gives 7, while
  // "you:u++7" and a bare "you:u" give none.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The number must fill the rest and fit: "you:u7a" stops before the end, and "you:u4294967296"
  // is one past the largest 32-bit value.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace quillet
