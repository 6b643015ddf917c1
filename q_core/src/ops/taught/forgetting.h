// Forgetting a taught value: every value within the reach that shares one of
// its spellings goes, so the scanner stops recognising it there. The plan
// says beforehand what would go and who would still know it; forgetting does
// it and answers the same plan.
#pragma once

#include "types/api_error.h"
#include "ops/store.h"
#include "vault/vault.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

struct ForgetPlan {
  std::string text;
  std::uint32_t values = 0;
  std::uint32_t spellings = 0;  // aliases of the values that go
  std::uint32_t emptied_identities = 0;
  std::vector<std::string> profiles;        // where the values lived, each once
  std::vector<std::string> unchanged;       // four sentences
  std::vector<std::string> still_known_by;  // "PERSON #07", outside the reach
  bool operator==(const ForgetPlan&) const = default;
};

// Both fail when the vault file changed elsewhere; only forgetting writes it.
// Neither raises the store revision.
Result<ForgetPlan> forget_plan(std::uint32_t identity, std::uint32_t value, bool everywhere,
                               StoreSlot& slot = process_store());
Result<ForgetPlan> forget_value(std::uint32_t identity, std::uint32_t value, bool everywhere,
                                StoreSlot& slot = process_store());

// Inside a locked step; forgets only with `forget`.
Result<ForgetPlan> forget_in_vault(Vault& vault, std::uint32_t identity, std::uint32_t value,
                                   bool everywhere, bool forget);

}  // namespace quillet
