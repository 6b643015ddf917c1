// What a protecting act teaches the vault: nothing for the scopes once and
// conversation; for profile the selected value is remembered for the
// document's profile, for always for every profile. Each step here takes the
// locks for its own duration.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kNoProfileToRemember =
    "this session is not in a profile, so there is no profile to remember it for \u2014 choose "
    "\u00ABalways\u00BB, or open a profile first";

// Whether the scope teaches the vault.
inline bool scope_teaches(Scope scope) { return scope == Scope::Profile || scope == Scope::Always; }

// vaultAbsent or vaultLocked unless the vault is unlocked.
Result<void> require_unlocked_vault(StoreSlot& slot);

struct SelectedValue {
  std::string text;
  std::optional<std::string> profile;
};

// The document text under the span and the document's profile.
Result<SelectedValue> selected_value_locked(StoreSlot& slot, std::uint32_t number, Span span);

Result<void> teach_value_locked(StoreSlot& slot, std::string_view value,
                                const std::optional<std::string>& profile, Kind kind);
// Teaches the value trimmed of white space; a blank value teaches nothing.
Result<void> remember_value(StoreSlot& slot, const std::optional<std::string>& profile, Kind kind,
                            std::string_view value);

Result<void> remember_for_scope(StoreSlot& slot, std::uint32_t number, Span span, Scope scope, Kind kind);

}  // namespace quillet
