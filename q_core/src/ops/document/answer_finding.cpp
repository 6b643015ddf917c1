#include "ops/document/answer_finding.h"

#include "platform/checked_math.h"
#include "ops/document/protections.h"
#include "ops/document/remember_for_scope.h"
#include "ops/document/report_counts.h"
#include "ops/document/keeping.h"
#include "ops/store.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quillet {
namespace {

// The first finding of the number. The list stands in the order of the
// numbers (they are handed out rising and findings leave it in order), so a
// halving search finds it; a number it misses is looked for once more along
// the list, which costs only an answer that is refused anyway.
const BenchFinding* finding_numbered(const Bench& bench, std::uint32_t number) {
  const auto& findings = bench.findings;
  const auto at = std::lower_bound(findings.begin(), findings.end(), number,
                                   [](const BenchFinding& f, std::uint32_t n) { return f.number < n; });
  if (at != findings.end() && at->number == number) return &*at;
  const auto it = std::find_if(findings.begin(), findings.end(),
                               [&](const BenchFinding& f) { return f.number == number; });
  return it == findings.end() ? nullptr : &*it;
}

std::string_view text_at(const Bench& bench, const BenchFinding& f) {
  return std::string_view(bench.text).substr(f.start, f.end - f.start);
}

// Where the finding's group stands in the findings list, in list order (the
// numbers are unique, so each number's first finding is its only one).
std::vector<std::size_t> group_places(const Bench& bench, const BenchFinding& finding) {
  std::vector<std::size_t> group;
  if (!stands_in(bench.text, finding.start, finding.end)) {
    if (const BenchFinding* f = finding_numbered(bench, finding.number))
      group.push_back(static_cast<std::size_t>(f - bench.findings.data()));
    return group;
  }
  const std::string_view text = text_at(bench, finding);
  for (std::size_t i = 0; i < bench.findings.size(); ++i) {
    const BenchFinding& f = bench.findings[i];
    if (!is_waiting(f) || f.kind != finding.kind || f.end - f.start != text.size()) continue;
    if (stands_in(bench.text, f.start, f.end) && text_at(bench, f) == text) group.push_back(i);
  }
  return group;
}

// Each place protected moves the counts by one: a waiting finding protected
// and a protection of its source added.
Result<ScanReport> protect_group(Bench& bench, const BenchFinding& answered, FindingAnswer answer,
                                 ReportCounts counts, VaultState vault_state) {
  const std::uint32_t act = take_number(bench.next_act);
  const std::string_view note = answer == FindingAnswer::Protect ? kConfirmedByYou : kConfirmedAndKept;
  std::uint32_t protected_places = 0;
  {
    ProtectionBatch batch(bench);
    for (const std::size_t i : group_places(bench, answered)) {
      BenchFinding& f = bench.findings[i];
      const ProtectAs as{f.kind, Scope::Conversation, f.source, f.rule, act, true};
      if (!batch.protect_span(f.start, f.end, as)) continue;
      protected_places = saturating_add<std::uint32_t>(protected_places, 1);
      f.state = MarkState::Protected;
      f.decided_by_you = true;
      f.explanation = SharedText(f.explanation.str().append(note));
      --counts.waiting;
      ++counts.protected_findings;
      count_added_protection(counts, f.source);
    }
  }
  if (protected_places == 0) return fail(bad_span(std::string(kAlreadyCovered)));
  raise_revision(bench);
  keep_report_counts(bench, counts);
  return report_of(bench, counts, vault_state);
}

// The group leaves the list, all of it waiting.
ScanReport dismiss_group(Bench& bench, const BenchFinding& answered, ReportCounts counts,
                         VaultState vault_state) {
  if (stands_in(bench.text, answered.start, answered.end))
    bench.not_sensitive_texts.emplace_back(text_at(bench, answered));
  // One pass over the list, whatever the group's size.
  const std::vector<std::size_t> group = group_places(bench, answered);
  std::size_t kept = 0, next = 0;
  for (std::size_t i = 0; i < bench.findings.size(); ++i) {
    if (next < group.size() && group[next] == i) {
      ++next;
      continue;
    }
    if (kept != i) bench.findings[kept] = std::move(bench.findings[i]);
    ++kept;
  }
  bench.findings.resize(kept);
  counts.waiting -= group.size();
  raise_revision(bench);
  keep_report_counts(bench, counts);
  return report_of(bench, counts, vault_state);
}

// The waiting finding's text and kind, when it is a real place of the text.
struct WaitingText {
  std::string text;
  Kind kind = Kind::Person;
};

Result<std::optional<WaitingText>> waiting_finding_text(StoreSlot& slot, std::uint32_t session,
                                                        std::uint32_t finding) {
  return slot.run([&](Store& store) -> Result<std::optional<WaitingText>> {
    Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    for (const auto& f : bench->findings) {
      if (f.number != finding || !is_waiting(f)) continue;
      if (!stands_in(bench->text, f.start, f.end)) return std::nullopt;
      return WaitingText{std::string(text_at(*bench, f)), f.kind};
    }
    return std::nullopt;
  });
}

Result<void> keep_in_vault(StoreSlot& slot, std::uint32_t session, std::uint32_t finding) {
  if (auto unlocked = require_unlocked_vault(slot); !unlocked) return unlocked;
  auto taken = waiting_finding_text(slot, session, finding);
  if (!taken) return fail(taken.error());
  if (!*taken) return {};
  return remember_value(slot, std::nullopt, (*taken)->kind, (*taken)->text);
}

}  // namespace

std::vector<std::uint32_t> same_spelling_findings(const Bench& bench, const BenchFinding& finding) {
  if (!stands_in(bench.text, finding.start, finding.end)) return {finding.number};
  std::vector<std::uint32_t> group;
  for (const std::size_t i : group_places(bench, finding)) group.push_back(bench.findings[i].number);
  return group;
}

Result<ScanReport> answer_in_bench(Bench& bench, std::uint32_t finding, FindingAnswer answer,
                                   VaultState vault_state) {
  const BenchFinding* found = finding_numbered(bench, finding);
  if (!found) return fail(api_error::UnknownToken{});
  const ReportCounts counts = kept_report_counts(bench);
  if (is_waiting(*found)) {
    // The group is walked while findings change: work from a copy.
    const BenchFinding answered = *found;
    switch (answer) {
      case FindingAnswer::Protect:
      case FindingAnswer::ProtectAndKeep: return protect_group(bench, answered, answer, counts, vault_state);
      case FindingAnswer::NotSensitive: return dismiss_group(bench, answered, counts, vault_state);
      case FindingAnswer::KeepWaiting: break;
    }
  }
  // Nothing changed: the counts are kept for the next answer.
  keep_report_counts(bench, counts);
  return report_of(bench, counts, vault_state);
}

Result<ScanReport> answer_finding(StoreSlot& slot, std::uint32_t session, std::uint32_t finding,
                                  FindingAnswer answer) {
  // Keeping in the vault reads the vault's state before it teaches the text.
  std::optional<VaultState> vault_before;
  if (answer == FindingAnswer::ProtectAndKeep) {
    vault_before = quillet::vault_state(slot);
    if (auto kept = keep_in_vault(slot, session, finding); !kept) return fail(kept.error());
  }
  // The state, the answer, the keeping and the store's revision in one
  // locked step: a run of answers takes the store's locks once per answer.
  return slot.run_answering([&](Store& store) -> Result<ScanReport> {
    const VaultState vault_state = vault_before ? *vault_before : store.vault.vault_state_of();
    Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    auto answered = answer_in_bench(*bench, finding, answer, vault_state);
    keep_after_answer(store, session);
    store.revision = saturating_add<std::uint32_t>(store.revision, 1);
    return answered;
  });
}

}  // namespace quillet
