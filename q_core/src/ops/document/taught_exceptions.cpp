/*
 * Teaches the vault spellings to be left alone and forgets them again. Teaching from a document
 * makes every check first, then writes the vault, and changes the bench only after that succeeded,
 * so a refusal or a failed write leaves the finding waiting. The vault functions do their lookup
 * and change within one update callback and report through its result. The two outer operations
 * raise the store revision only on success.
 */
#include "ops/document/taught_exceptions.h"

#include "scanner/hit_filters.h"
#include "text/trim.h"
#include "text/utf8.h"
#include "ops/store.h"

#include <algorithm>

namespace quillet {
namespace {

// The pointer leads into bench.findings and holds only until that vector changes. A finding that
// has the number but no longer waits gives null too.
BenchFinding* waiting_finding(Bench& bench, std::uint32_t number) {
  for (auto& f : bench.findings)
    if (f.number == number && is_waiting(f)) return &f;
  return nullptr;
}

// Where the exception reaches: the document's profile, or everywhere (absent).
Result<std::optional<std::string>> exception_reach(const Bench& bench, Scope scope) {
  switch (scope) {
    case Scope::Profile:
      if (!bench.profile) return fail(input_refused(std::string(kNoProfileForException)));
      return bench.profile;
    case Scope::Always:
      // This empty optional is a successful answer meaning everywhere; a refusal travels as the
      // Result's error instead.
      return std::optional<std::string>{};
    // Naming the refused scopes, with no default case, lets a compiler warn when a new Scope is
    // not handled here.
    case Scope::Once:
    case Scope::Conversation:
      break;
  }
  return fail(input_refused(std::string(kExceptionScope)));
}

Result<ScanReport> teach_in_document(Store& s, std::uint32_t session, std::uint32_t number,
                                     Scope scope) {
  const VaultState state = s.vault.vault_state_of();
  Bench* bench = find_bench(s, session);
  if (!bench) return fail(invalid_session());
  BenchFinding* finding = waiting_finding(*bench, number);
  if (!finding) return fail(api_error::UnknownToken{});
  // Must come before the substr below: with start 9 and end 5 the unsigned length would wrap and
  // the view would run to the end of the text. Equal bounds pass here and are refused later as an
  // empty value.
  if (finding->start > finding->end || !is_char_boundary(bench->text, finding->start) ||
      !is_char_boundary(bench->text, finding->end))
    return fail(bad_span(std::string(kSuggestionOffBoundary)));
  const std::string_view candidate =
      std::string_view(bench->text).substr(finding->start, finding->end - finding->start);
  auto reach = exception_reach(*bench, scope);
  if (!reach) return fail(std::move(reach.error()));
  // An owned copy, since the same spelling goes to the vault and to the bench. Outer white space
  // is dropped, so "  Rome " is taught as "Rome".
  const std::string trimmed(trim_white_space(candidate));
  if (trimmed.empty()) return fail(bad_span(std::string(kEmptyException)));
  auto taught = teach_exception_in_vault(s.vault, *reach, finding->kind, trimmed);
  if (!taught) return fail(std::move(taught.error()));

  // The pointer difference is the finding's index. After the erase the pointer must not be used
  // again, so its kind was read above.
  bench->findings.erase(bench->findings.begin() + (finding - bench->findings.data()));
  bench->not_sensitive_texts.push_back(trimmed);
  raise_revision(*bench);
  return scan_report(*bench, state);
}

}  // namespace

Result<ScanReport> teach_exception(std::uint32_t session, std::uint32_t finding, Scope scope,
                                   StoreSlot& slot) {
  auto report = slot.run([&](Store& s) { return teach_in_document(s, session, finding, scope); });
  if (report) bump_revision(slot);
  return report;
}

Result<void> forget_exception(std::uint32_t number, StoreSlot& slot) {
  auto forgotten = slot.run([&](Store& s) { return forget_exception_in_vault(s.vault, number); });
  if (forgotten) bump_revision(slot);
  return forgotten;
}

Result<void> teach_exception_in_vault(Vault& vault, const std::optional<std::string>& profile,
                                      Kind kind, std::string text) {
  const std::uint64_t now = vault.clock().unix_now();
  return vault.update([&](VaultModel& m) -> Result<void> {
    // Reach is compared exactly: an exception for everywhere does not count as a duplicate of one
    // for a profile, so the same spelling can stand under both.
    const bool known = std::any_of(m.exceptions.begin(), m.exceptions.end(), [&](const auto& e) {
      return e.profile == profile && same_kind_and_spelling({e.kind, e.text}, kind, text);
    });
    if (known) return {};
    // Taken only after the duplicate check, so teaching a known spelling uses up no number.
    auto number = take_record_number(m.next_exception_number, m.exceptions);
    if (!number) return fail(std::move(number.error()));
    m.exceptions.push_back({*number, kind, profile, std::move(text), now});
    return {};
  });
}

Result<void> forget_exception_in_vault(Vault& vault, std::uint32_t number) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    // Zero erased entries means that no exception has this number, which is reported as an error
    // and not as a silent success.
    if (std::erase_if(m.exceptions, [&](const auto& e) { return e.number == number; }) == 0)
      return fail(api_error::UnknownToken{});
    return {};
  });
}

}  // namespace quillet
