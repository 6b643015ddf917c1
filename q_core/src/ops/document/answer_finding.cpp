#include "ops/document/answer_finding.h"

#include "platform/checked_math.h"
#include "ops/document/protections.h"
#include "ops/document/remember_for_scope.h"
#include "ops/document/keeping.h"
#include "ops/store.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quillet {
namespace {

BenchFinding* finding_numbered(Bench& bench, std::uint32_t number) {
  const auto it = std::find_if(bench.findings.begin(), bench.findings.end(),
                               [&](const BenchFinding& f) { return f.number == number; });
  return it == bench.findings.end() ? nullptr : &*it;
}

std::string_view text_at(const Bench& bench, const BenchFinding& f) {
  return std::string_view(bench.text).substr(f.start, f.end - f.start);
}

Result<ScanReport> protect_group(Bench& bench, const BenchFinding& answered, FindingAnswer answer,
                                 VaultState vault_state) {
  const std::uint32_t act = take_number(bench.next_act);
  const std::string_view note = answer == FindingAnswer::Protect ? kConfirmedByYou : kConfirmedAndKept;
  std::uint32_t protected_places = 0;
  for (const std::uint32_t number : same_spelling_findings(bench, answered)) {
    BenchFinding* f = finding_numbered(bench, number);
    if (!f) continue;
    const ProtectAs as{f->kind, Scope::Conversation, f->source, f->rule, act, true};
    if (!protect_span(bench, f->start, f->end, as)) continue;
    protected_places = saturating_add<std::uint32_t>(protected_places, 1);
    f->state = MarkState::Protected;
    f->decided_by_you = true;
    f->explanation += note;
  }
  if (protected_places == 0) return fail(bad_span(std::string(kAlreadyCovered)));
  raise_revision(bench);
  return scan_report(bench, vault_state);
}

ScanReport dismiss_group(Bench& bench, const BenchFinding& answered, VaultState vault_state) {
  if (stands_in(bench.text, answered.start, answered.end))
    bench.not_sensitive_texts.emplace_back(text_at(bench, answered));
  for (const std::uint32_t number : same_spelling_findings(bench, answered)) {
    const auto it = std::find_if(bench.findings.begin(), bench.findings.end(),
                                 [&](const BenchFinding& f) { return f.number == number; });
    if (it != bench.findings.end()) bench.findings.erase(it);
  }
  raise_revision(bench);
  return scan_report(bench, vault_state);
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
  const std::string_view text = text_at(bench, finding);
  std::vector<std::uint32_t> group;
  for (const auto& f : bench.findings) {
    if (!is_waiting(f) || f.kind != finding.kind || !stands_in(bench.text, f.start, f.end)) continue;
    if (text_at(bench, f) == text) group.push_back(f.number);
  }
  return group;
}

Result<ScanReport> answer_in_bench(Bench& bench, std::uint32_t finding, FindingAnswer answer,
                                   VaultState vault_state) {
  const BenchFinding* found = finding_numbered(bench, finding);
  if (!found) return fail(api_error::UnknownToken{});
  if (!is_waiting(*found)) return scan_report(bench, vault_state);
  // The group is walked while findings change: work from a copy.
  const BenchFinding answered = *found;
  switch (answer) {
    case FindingAnswer::Protect:
    case FindingAnswer::ProtectAndKeep: return protect_group(bench, answered, answer, vault_state);
    case FindingAnswer::NotSensitive: return dismiss_group(bench, answered, vault_state);
    case FindingAnswer::KeepWaiting: break;
  }
  return scan_report(bench, vault_state);
}

Result<ScanReport> answer_finding(StoreSlot& slot, std::uint32_t session, std::uint32_t finding,
                                  FindingAnswer answer) {
  const VaultState vault_state = quillet::vault_state(slot);
  if (answer == FindingAnswer::ProtectAndKeep) {
    if (auto kept = keep_in_vault(slot, session, finding); !kept) return fail(kept.error());
  }
  bool found = false;
  auto result = slot.run([&](Store& store) -> Result<ScanReport> {
    Bench* bench = find_bench(store, session);
    if (!bench) return fail(invalid_session());
    found = true;
    return answer_in_bench(*bench, finding, answer, vault_state);
  });
  if (!found) return result;
  persist_bench_locked(slot, session);
  bump_revision(slot);
  return result;
}

}  // namespace quillet
