// The vault file, vault.qv: a random master key wrapped under a key derived
// from the passphrase, and the vault's contents sealed under a sub-key of the
// master key. Changing the passphrase rewraps the key and leaves the sealed
// contents as they are.
//
// Layout (big-endian): "QVLT" | format u16 | cipher suite u8 (1) | memory KiB
// u32 | time cost u32 | lanes u32 | salt (16) | u32 L1 | wrapped master key
// (L1) | u32 L2 | sealed contents (L2), and nothing after.
#pragma once

#include "types/api_error.h"
#include "platform/random_source.h"
#include "platform/secret_bytes.h"
#include "crypto/keys.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillet {

inline constexpr std::uint16_t kVaultFormatVersion = 2;

// The costs of a passphrase key; fixed when a vault is created.
struct KdfCosts {
  std::uint32_t memory_kib = 0;
  std::uint32_t time_cost = 0;
  std::uint32_t lanes = 0;
};
inline constexpr KdfCosts kNewVaultCosts{65536, 3, 1};

struct VaultFile {
  std::vector<std::byte> wrapped_master_key;
  std::vector<std::byte> sealed_contents;
  KdfParams kdf;
  // 2: contents sealed under the contents sub-key and credentials sealed
  // inside them; 0 and 1: contents under the master key itself.
  std::uint16_t format_version = kVaultFormatVersion;
  bool operator==(const VaultFile&) const = default;
};

// Whether the contents hold their provider credentials sealed.
inline bool credentials_sealed(const VaultFile& file) { return file.format_version > 1; }

Result<VaultFile> parse_vault_file(std::span<const std::byte> content);
std::vector<std::byte> encode_vault_file(const VaultFile& file);

// Bounds on stored passphrase-key costs, tighter than the key derivation's
// own, so a damaged or hostile file cannot make unlocking take all memory.
Result<KdfParams> check_kdf_params(std::uint32_t memory_kib, std::uint32_t time_cost,
                                   std::uint32_t lanes, std::span<const std::byte, kSaltSize> salt);

struct NewVaultFile {
  VaultFile file;
  SecretKey master_key;
};

// A format-2 file with a fresh salt and master key and `contents` sealed.
// Only tests pass other costs than those of a new vault.
Result<NewVaultFile> new_vault_file(const SecretText& passphrase,
                                    std::span<const std::byte> contents,
                                    RandomSource& random = system_random(),
                                    const KdfCosts& costs = kNewVaultCosts);

// A wrong passphrase gives vaultAuthenticationFailed.
Result<SecretKey> unwrap_master_key(const VaultFile& file, const SecretText& passphrase);

// The plain contents (the encoded model).
Result<SecretBytes> open_contents(const VaultFile& file, const SecretKey& master_key);

// Seals new contents under the contents sub-key; the file becomes format 2.
Result<void> reseal_contents(VaultFile& file, const SecretKey& master_key,
                             std::span<const std::byte> plaintext,
                             RandomSource& random = system_random());

// Rewraps the master key under the new passphrase with a new salt and the same
// costs. The format and the sealed contents stay byte for byte; on failure the
// file is unchanged.
Result<void> change_vault_passphrase(VaultFile& file, const SecretText& old_passphrase,
                                     const SecretText& new_passphrase,
                                     RandomSource& random = system_random());

}  // namespace quillet
