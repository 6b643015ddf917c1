// Showing values in clear for a while: a token of an open document, or one
// value of the vault. Every reveal ends by itself; locking the vault voids the
// document reveals made before the lock. None of these operations keeps a
// document or raises the store revision.
#pragma once

#include "types/api_error.h"
#include "ops/taught/revealed_value.h"
#include "ops/store.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct RevealedToken {
  std::string token;
  std::uint32_t remaining_ms = 0;
  bool operator==(const RevealedToken&) const = default;
};

// The vault's current reveal; both numbers absent and 0 ms when there is none.
struct RevealState {
  std::optional<std::uint32_t> entity;
  std::optional<std::uint32_t> value;
  std::uint32_t remaining_ms = 0;
  bool operator==(const RevealState&) const = default;
};

// Whole milliseconds from now until `until`, rounded down; 0 once it has
// come; 4294967295 when more.
std::uint32_t remaining_ms(std::chrono::steady_clock::time_point until,
                           std::chrono::steady_clock::time_point now);

// Reveal seconds as milliseconds, 4294967295 when they do not fit.
std::uint32_t reveal_ms_of_seconds(std::uint32_t seconds);

// ---- Locked steps ----

// The unlocked vault's reveal time (counting as activity), else this run's.
std::uint32_t reveal_time_ms(StoreSlot& slot = process_store());
// The vault's lock count after its auto-lock check; no activity recorded.
std::uint64_t vault_generation(StoreSlot& slot = process_store());

// ---- Operations ----

// Works with the vault locked or absent too: the token table is the document's.
Result<RevealedValue> reveal(std::uint32_t session, std::string_view token,
                             StoreSlot& slot = process_store());
// A token of the document that is not revealed is fine.
Result<void> hide(std::uint32_t session, std::string_view token,
                  StoreSlot& slot = process_store());
// Drops the reveals that ended or were made before the vault's last lock;
// the rest in token order.
Result<std::vector<RevealedToken>> revealed_tokens(std::uint32_t session,
                                                   StoreSlot& slot = process_store());
Result<RevealedValue> reveal_value(std::uint32_t identity, std::uint32_t value,
                                   StoreSlot& slot = process_store());
RevealState reveal_state(StoreSlot& slot = process_store());
void hide_value(StoreSlot& slot = process_store());
// Ends the vault's reveal and every document's reveals; the window events
// do the same.
void hide_all_reveals(StoreSlot& slot = process_store());
inline void window_hidden(StoreSlot& slot = process_store()) { hide_all_reveals(slot); }
inline void window_focus_lost(StoreSlot& slot = process_store()) { hide_all_reveals(slot); }

}  // namespace quillet
