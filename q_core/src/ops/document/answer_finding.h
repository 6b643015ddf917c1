// The user's word on a waiting finding. An answer never acts on one place
// alone: it takes every waiting finding of the same kind and byte-for-byte
// the same text with it, so one answer protects (under one act, which one
// undo takes back) or dismisses a spelling throughout the document.
#pragma once

#include "types/api_error.h"
#include "ops/bench.h"
#include "ops/document/scanning.h"
#include "ops/store.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet {

enum class FindingAnswer : std::uint8_t { Protect = 0, ProtectAndKeep = 1, NotSensitive = 2, KeepWaiting = 3 };

inline constexpr std::string_view kConfirmedByYou = " \u00B7 confirmed by you";
inline constexpr std::string_view kConfirmedAndKept = " \u00B7 confirmed by you, and kept in the vault";
inline constexpr std::string_view kAlreadyCovered = "that place is already covered by another protection";

// The waiting findings of the finding's kind and text, in list order; the
// finding alone when its own place is not a real place of the text.
std::vector<std::uint32_t> same_spelling_findings(const Bench& bench, const BenchFinding& finding);

// The answer's change to the document, inside the caller's step.
// unknownToken for a number the document does not have; badSpan when a
// protecting answer could protect no place.
Result<ScanReport> answer_in_bench(Bench& bench, std::uint32_t finding, FindingAnswer answer,
                                   VaultState vault_state);

// The operation. protectAndKeep first needs an unlocked vault and teaches
// the finding's text for every profile; then the answer step, after which
// the document is persisted and the store revision raised whenever the
// document was found, also when the answer failed.
Result<ScanReport> answer_finding(StoreSlot& slot, std::uint32_t session, std::uint32_t finding,
                                  FindingAnswer answer);

}  // namespace quillet
