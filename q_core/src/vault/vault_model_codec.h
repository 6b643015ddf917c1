// The stored form of the vault's contents: the byte string that the vault file
// keeps sealed. Written in model version 15; every version from 0 is read,
// with what an older version lacks filled in by defaults. Provider credentials
// and session keys are sealed once more, one by one, inside it.
#pragma once

#include "types/api_error.h"
#include "platform/random_source.h"
#include "platform/secret_bytes.h"
#include "crypto/keys.h"
#include "vault/vault_model.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillet {

inline constexpr std::uint16_t kVaultModelVersion = 15;

// The version-15 stored form; secrets sealed under sub-keys of `master_key`.
Result<SecretBytes> encode_vault_model(const VaultModel& model, const SecretKey& master_key,
                                       RandomSource& random = system_random());

// Reads any model version up to 15. `credentials_sealed` is whether the vault
// file's format is above 1 (older files hold provider credentials in plain).
// Allocates no more than the input can hold, whatever its counts say.
Result<VaultModel> decode_vault_model(std::span<const std::byte> stored,
                                      const SecretKey& master_key, bool credentials_sealed);

}  // namespace quillet
