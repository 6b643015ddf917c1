#include "vault/vault_model.h"

#include "platform/checked_math.h"

namespace quillet {

VaultSettings default_vault_settings() { return VaultSettings{}; }

VaultModel empty_vault_model() { return VaultModel{}; }

Result<std::uint32_t> take_record_number(std::uint32_t& counter, bool largest_taken) {
  if (counter == std::numeric_limits<std::uint32_t>::max() && largest_taken)
    return fail(input_refused("the vault has no number left for another record of this kind"));
  const std::uint32_t number = counter;
  counter = saturating_add<std::uint32_t>(counter, 1);
  return number;
}

}  // namespace quillet
