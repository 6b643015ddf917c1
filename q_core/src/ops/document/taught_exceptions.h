// Spellings the scanner is never again to suggest or protect: taught from a
// waiting suggestion of an open document, for the document's profile or for
// everywhere, and forgotten by number. The vault keeps them; the scanner
// receives those of a document's profile before each scan.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/document/scanning.h"
#include "ops/store.h"
#include "vault/vault.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::string_view kSuggestionOffBoundary =
    "that suggestion is not on a character boundary";
inline constexpr std::string_view kNoProfileForException =
    "this session is not in a profile, so there is no profile exception to remember";
inline constexpr std::string_view kExceptionScope =
    "a saved exception must be for this profile or everywhere";
inline constexpr std::string_view kEmptyException =
    "an empty value cannot be taught as an exception";

// Teaches the text of the waiting suggestion `finding` and drops it from the
// document; the document is not rescanned. Raises the revision on success.
Result<ScanReport> teach_exception(std::uint32_t session, std::uint32_t finding, Scope scope,
                                   StoreSlot& slot = process_store());
// Open documents keep their findings until their next scan. Raises the
// revision on success.
Result<void> forget_exception(std::uint32_t number, StoreSlot& slot = process_store());

// ---- Vault functions ----

// Adds nothing when an exception of the same reach, kind and spelling (after
// NFC) is there already; writes the vault in both cases.
Result<void> teach_exception_in_vault(Vault& vault, const std::optional<std::string>& profile,
                                      Kind kind, std::string text);
Result<void> forget_exception_in_vault(Vault& vault, std::uint32_t number);

}  // namespace quillet
