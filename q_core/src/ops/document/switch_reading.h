// Changing how an open document is read, its language pack or its client
// profile, and rescanning it at once. Protections stay (one the new reading
// no longer finds is only flagged), answered findings stay, and waiting
// findings are made anew.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct RescanOutcome {
  std::uint32_t missed = 0;  // protections newly flagged as no longer found
  std::uint32_t revision = 0;
  bool operator==(const RescanOutcome&) const = default;
};

struct SwitchOutcome {
  std::uint32_t tokens = 0;  // distinct tokens of the protections before the rescan
  std::uint32_t revision = 0;
  bool operator==(const SwitchOutcome&) const = default;
};

struct RescanCounts {
  std::uint32_t tokens = 0;
  std::uint32_t missed = 0;
};

// One step: rescans the document with the vault's lists for its profile and
// persists it. Leaves the naming and the scan's origin as they are.
Result<RescanCounts> rescan_locked(StoreSlot& slot, std::uint32_t number);

// The pack is one of the languages this build knows, by its lower-case
// code; the open conversation remembers it for its next opening.
Result<RescanOutcome> switch_pack(StoreSlot& slot, std::uint32_t number, std::string_view pack);

// The id is not checked: one no profile has brings no languages and no
// entries of its own.
Result<SwitchOutcome> switch_profile(StoreSlot& slot, std::uint32_t number,
                                     std::optional<std::string> profile);

}  // namespace quillet
