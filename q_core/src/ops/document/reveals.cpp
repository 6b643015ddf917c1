/*
 * Keeps timed reveals in two places: token reveals sit in each open document's bench, while the
 * single value reveal sits in the vault. A token reveal is stored with its end time and the
 * vault's lock count, and nothing removes it when the time is up; the next poll drops it by
 * comparing both. Times come from the vault's monotonic clock and leave as capped 32-bit
 * milliseconds.
 */
#include "ops/document/reveals.h"

#include "ops/conversation_entries.h"
#include "ops/taught/entities.h"
#include "ops/store.h"

#include <limits>

namespace quillet {
namespace {

constexpr std::uint32_t kLongest = std::numeric_limits<std::uint32_t>::max();

const TokenEntry* token_entry(const Bench& bench, std::string_view token) {
  auto it = bench.tokens.find(token);
  return it == bench.tokens.end() ? nullptr : &it->second;
}

}  // namespace

std::uint32_t remaining_ms(std::chrono::steady_clock::time_point until,
                           std::chrono::steady_clock::time_point now) {
  if (until <= now) return 0;
  // A last fraction is cut off: 1999 microseconds give 1, and 999 give 0, which callers treat as
  // ended.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
  return left > kLongest ? kLongest : static_cast<std::uint32_t>(left);
}

std::uint32_t reveal_ms_of_seconds(std::uint32_t seconds) {
  // Multiplied in 64 bits so the product cannot wrap before the cap: 4294967 seconds give
  // 4294967000, while 4294968 would give 4294968000 and are capped.
  const std::uint64_t ms = std::uint64_t{seconds} * 1000;
  return ms > kLongest ? kLongest : static_cast<std::uint32_t>(ms);
}

std::uint32_t reveal_time_ms(StoreSlot& slot) {
  return slot.run([](Store& s) {
    // The model is tested first, so the activity check runs only when there is one; if the check
    // fails, the run's own settings apply.
    const bool unlocked = s.vault.model() && s.vault.check_activity(true);
    const VaultSettings& settings = unlocked ? s.vault.model()->settings : s.run_vault_settings;
    return reveal_ms_of_seconds(settings.reveal_seconds);
  });
}

std::uint64_t vault_generation(StoreSlot& slot) {
  return slot.run_polled([](Store& s) {
    // Must come before the count is read, so that an auto-lock due now is already included in it.
    if (s.vault.model()) s.vault.check_activity(false);
    return s.vault.lock_count();
  });
}

Result<RevealedValue> reveal(std::uint32_t session, std::string_view token, StoreSlot& slot) {
  const std::uint32_t ms = reveal_time_ms(slot);
  // Read before the step that stores the reveal: a lock falling in between leaves the older count
  // in it, and the next poll drops the reveal.
  const std::uint64_t generation = vault_generation(slot);
  return slot.run([&](Store& s) -> Result<RevealedValue> {
    Bench* bench = find_bench(s, session);
    if (!bench) return fail(invalid_session());
    const TokenEntry* entry = token_entry(*bench, token);
    if (!entry) return fail(api_error::UnknownToken{});
    // Revealing a token again replaces its entry, so its time starts afresh under the current lock
    // count.
    bench->reveals.insert_or_assign(
        std::string(token),
        TokenReveal{generation, s.vault.clock().monotonic_now() + std::chrono::milliseconds(ms)});
    return RevealedValue{std::string(token), entry->value, entry->aliases, ms};
  });
}

Result<void> hide(std::uint32_t session, std::string_view token, StoreSlot& slot) {
  return slot.run([&](Store& s) -> Result<void> {
    Bench* bench = find_bench(s, session);
    if (!bench) return fail(invalid_session());
    if (!token_entry(*bench, token)) return fail(api_error::UnknownToken{});
    if (auto it = bench->reveals.find(token); it != bench->reveals.end()) bench->reveals.erase(it);
    return {};
  });
}

Result<std::vector<RevealedToken>> revealed_tokens(std::uint32_t session, StoreSlot& slot) {
  const std::uint64_t generation = vault_generation(slot);
  // Polled while a value is shown: it keeps nothing first (run_polled).
  return slot.run_polled([&](Store& s) -> Result<std::vector<RevealedToken>> {
    Bench* bench = find_bench(s, session);
    if (!bench) return fail(invalid_session());
    const auto now = s.vault.clock().monotonic_now();
    // Erasing and listing share one `now`, so no listed token has 0 ms left.
    std::erase_if(bench->reveals, [&](const auto& item) {
      return item.second.lock_count != generation || remaining_ms(item.second.until, now) == 0;
    });
    std::vector<RevealedToken> out;
    for (const auto& [token, shown] : bench->reveals)
      out.push_back({token, remaining_ms(shown.until, now)});
    return out;
  });
}

Result<RevealedValue> reveal_value(std::uint32_t identity, std::uint32_t value, StoreSlot& slot) {
  const std::uint32_t ms = reveal_time_ms(slot);
  return slot.run(
      [&](Store& s) { return reveal_value_in_vault(s.vault, identity, value, ms); });
}

RevealState reveal_state(StoreSlot& slot) {
  // Polled while a value is shown: it keeps nothing first (run_polled).
  return slot.run_polled([](Store& s) {
    const auto shown = reveal_state_of(s.vault);
    if (!shown) return RevealState{};
    return RevealState{shown->identity, shown->value,
                       remaining_ms(shown->until, s.vault.clock().monotonic_now())};
  });
}

void hide_value(StoreSlot& slot) {
  slot.run([](Store& s) {
    if (s.vault.model()) s.vault.reveal().reset();
  });
}

void hide_all_reveals(StoreSlot& slot) {
  slot.run([](Store& s) {
    if (s.vault.model()) s.vault.reveal().reset();
    // Runs with or without a vault model, since document reveals live in the benches.
    for (auto& [number, bench] : s.open_documents) bench.reveals.clear();
  });
}

}  // namespace quillet
