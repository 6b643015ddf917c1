/*
 * Counts findings and protections for a scan report and tells whether counts stored with the
 * document may still be used. stamp records the revision and list sizes that holds later compares;
 * kept_report_counts falls back to a full count when they differ.
 */
#include "ops/document/report_counts.h"

#include "platform/checked_math.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace quillet {
namespace {

// The position here is the index into by_source, for counting and for reporting alike. The
// assertion below checks the length, not the order.
constexpr std::array kSources = {Source::GeneralRule, Source::LanguagePack, Source::Vault, Source::ByHand};
static_assert(kSources.size() == std::tuple_size_v<decltype(ReportCounts::by_source)>);

void stamp(const Bench& bench, ReportCounts& counts) {
  counts.revision = bench.revision;
  counts.findings = bench.findings.size();
  counts.protections = bench.protections.size();
}

bool holds(const Bench& bench, const ReportCounts& counts) {
  // The sizes catch a list that grew or shrank without a new revision; a change that keeps both
  // sizes is noticed only through the revision.
  return bench.revision != std::numeric_limits<std::uint32_t>::max() && counts.revision == bench.revision &&
         counts.findings == bench.findings.size() && counts.protections == bench.protections.size();
}

}  // namespace

ReportCounts count_report(const Bench& bench) {
  ReportCounts counts;
  for (const auto& f : bench.findings) ++(is_waiting(f) ? counts.waiting : counts.protected_findings);
  for (const auto& p : bench.protections) count_added_protection(counts, p.source);
  stamp(bench, counts);
  return counts;
}

ScanReport report_of(const Bench& bench, const ReportCounts& counts, VaultState vault_state) {
  ScanReport report;
  report.waiting_findings = saturated_count(counts.waiting);
  report.protected_findings = saturated_count(counts.protected_findings);
  report.normal_words = bench.normal_words;
  for (std::size_t i = 0; i < kSources.size(); ++i) {
    const std::size_t count = counts.by_source[i];
    // Sources without protections get no layer: counts of 2, 0, 0, 1 give two layers, the first
    // source with 2 and the last with 1.
    if (count == 0) continue;
    const Source source = kSources[i];
    const std::string pack = source == Source::LanguagePack ? bench.pack : std::string();
    report.layers.push_back({source, pack, saturated_count(count)});
  }
  report.vault_state = vault_state;
  return report;
}

ReportCounts kept_report_counts(const Bench& bench) {
  // A fresh count is returned but not stored, as the bench is const here.
  return holds(bench, bench.report_counts) ? bench.report_counts : count_report(bench);
}

void keep_report_counts(Bench& bench, ReportCounts counts) {
  // Whatever stamp `counts` arrived with is overwritten, so the revision must be raised before
  // this call or the kept counts fail the next check.
  stamp(bench, counts);
  bench.report_counts = counts;
}

void count_added_protection(ReportCounts& counts, Source source) {
  const auto at = std::find(kSources.begin(), kSources.end(), source);
  // A source that is not in the table is left uncounted rather than indexed past the end.
  if (at != kSources.end()) ++counts.by_source[static_cast<std::size_t>(at - kSources.begin())];
}

}  // namespace quillet
