/*
 * Resolves the provider, sends it one short message and answers the elapsed time, or the send's
 * own error when it failed.
 */
#include "ops/provider/test_provider.h"

#include "ops/provider/resolve_provider.h"
#include "platform/checked_math.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace quillet {

Result<std::uint32_t> test_provider(std::string_view id, StoreSlot& slot) {
  auto resolved = resolve_provider(id, slot);
  if (!resolved) return fail(std::move(resolved.error()));
  const Clock& clock = slot.run([](Store& s) -> const Clock& { return s.vault.clock(); });

  const auto start = clock.monotonic_now();
  const ProviderEntry& entry = resolved->entry;
  SendOutcome outcome = resolved->preset->send(entry.credential.view(), entry.address, entry.model, "ping", "");
  const auto took = clock.monotonic_now() - start;

  if (!outcome.result) return fail(std::move(outcome.result.error()));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
  // The cast to milliseconds drops the fraction, so 1999 microseconds answer 1. A negative count
  // becomes 0 first, since converting it to an unsigned type would make it huge.
  return saturated_count(static_cast<std::size_t>(std::max<std::int64_t>(ms, 0)));
}

}  // namespace quillet
