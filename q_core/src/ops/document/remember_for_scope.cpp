/*
 * Decides what the vault learns from a protecting act. remember_for_scope copies the selected text
 * and the document's profile out in one locked step, picks the profile to teach for, and passes
 * the value through trimming to a second locked step that writes to the vault.
 */
#include "ops/document/remember_for_scope.h"

#include "text/trim.h"
#include "ops/store.h"
#include "ops/document/selection_place.h"
#include "ops/taught/entities.h"

namespace quillet {

Result<void> require_unlocked_vault(StoreSlot& slot) {
  switch (vault_state(slot)) {
    case VaultState::Absent: return fail(api_error::VaultAbsent{});
    case VaultState::Locked: return fail(api_error::VaultLocked{});
    case VaultState::Unlocked: return {};
  }
  // Reached only by a state outside the listed ones, which is treated as locked.
  return fail(api_error::VaultLocked{});
}

Result<SelectedValue> selected_value_locked(StoreSlot& slot, std::uint32_t number, Span span) {
  return slot.run([&](Store& store) -> Result<SelectedValue> {
    const Bench* bench = find_bench(store, number);
    if (!bench) return fail(invalid_session());
    auto range = document_range(*bench, span);
    if (!range) return fail(range.error());
    // The text is copied, so it stays usable after the lock is released and the document changes.
    return SelectedValue{bench->text.substr(range->start, range->end - range->start), bench->profile};
  });
}

Result<void> teach_value_locked(StoreSlot& slot, std::string_view value,
                                const std::optional<std::string>& profile, Kind kind) {
  return slot.run([&](Store& store) { return teach_value_in_vault(store.vault, value, profile, kind); });
}

Result<void> remember_value(StoreSlot& slot, const std::optional<std::string>& profile, Kind kind,
                            std::string_view value) {
  // The trimmed text is a view into `value`, which must outlive the call. "  ab " teaches "ab"; a
  // blank value counts as success.
  const std::string_view trimmed = trim_white_space(value);
  if (trimmed.empty()) return {};
  return teach_value_locked(slot, trimmed, profile, kind);
}

Result<void> remember_for_scope(StoreSlot& slot, std::uint32_t number, Span span, Scope scope, Kind kind) {
  if (!scope_teaches(scope)) return {};
  auto selected = selected_value_locked(slot, number, span);
  if (!selected) return fail(selected.error());
  // Always teaches without a profile even when the document has one; the missing profile matters
  // only to the profile scope below.
  if (scope == Scope::Always) return remember_value(slot, std::nullopt, kind, selected->text);
  if (!selected->profile) return fail(input_refused(std::string(kNoProfileToRemember)));
  return remember_value(slot, selected->profile, kind, selected->text);
}

}  // namespace quillet
