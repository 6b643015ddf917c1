// Keys, sealing and keyed digests: the primitives under every stored secret.
//
// Keys are 32 bytes and live in SecretKey, which wipes itself. Sealed bytes are
// nonce (12) | ciphertext | tag (16), so exactly 28 bytes longer than the
// plaintext. A wrong key, a wrong passphrase and tampered bytes are one and
// the same failure: vaultAuthenticationFailed.
#pragma once

#include "types/api_error.h"
#include "platform/random_source.h"
#include "platform/secret_bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kNonceSize = 12;
inline constexpr std::size_t kSealTagSize = 16;
inline constexpr std::size_t kSealOverhead = kNonceSize + kSealTagSize;

// A 32-byte key that is wiped whenever a copy of it is destroyed.
class SecretKey {
public:
  SecretKey() = default;  // all zero until filled
  explicit SecretKey(std::span<const std::byte, kKeySize> bytes);
  SecretKey(const SecretKey&) = default;
  SecretKey& operator=(const SecretKey&) = default;
  ~SecretKey();

  // None unless exactly 32 bytes are given.
  static std::optional<SecretKey> from_bytes(std::span<const std::byte> bytes);
  static SecretKey random(RandomSource& random);

  std::span<const std::byte, kKeySize> bytes() const { return bytes_; }
  std::span<std::byte, kKeySize> writable_bytes() { return bytes_; }

  // Constant time, so a comparison tells nothing about where keys differ.
  bool operator==(const SecretKey& other) const;

private:
  std::array<std::byte, kKeySize> bytes_{};
};

using Digest = std::array<std::byte, 32>;

// The passphrase key's parameters as the vault file stores them.
struct KdfParams {
  std::array<std::byte, kSaltSize> salt{};
  std::uint32_t memory_kib = 0;
  std::uint32_t time_cost = 0;
  std::uint32_t lanes = 0;
  bool operator==(const KdfParams&) const = default;
};

// The sub-key purposes; the index is fixed by the stored formats.
enum class KeyPurpose : std::uint8_t {
  VaultContents = 0,       // from the master key
  ProviderCredential = 1,  // from the master key
  Profile = 2,             // from the master key; reserved
  SessionKey = 3,          // from the master key
  TokenName = 4,           // from the master key; reserved
  SessionSeal = 5,         // from a session key
  SessionNamespace = 6,    // from a session key
  SessionValue = 7,        // from a session key
};

// Argon2id (version 0x13) over the passphrase's bytes exactly as typed.
Result<SecretKey> passphrase_key(const SecretText& passphrase, const KdfParams& params);

// Keyed BLAKE2b-256 over the purpose's label alone.
SecretKey derive_subkey(const SecretKey& key, KeyPurpose purpose);

// Keyed BLAKE2b-256 over u64be(label length) | label | data; the length keeps
// ("ab", "c") apart from ("a", "bc").
Digest keyed_digest(const SecretKey& key, std::string_view label, std::span<const std::byte> data);

// Marks which document a conversation was about without storing its text.
Digest document_marker(const SecretKey& session_key, std::string_view document_text);

// The first n characters of the upper-case hexadecimal form of the digest (at
// most 64).
std::string hex_prefix(std::span<const std::byte, 32> bytes, std::size_t n);

// ChaCha20-Poly1305 (RFC 8439) under a fresh nonce from `random`.
Result<std::vector<std::byte>> seal(const SecretKey& key, std::span<const std::byte> plaintext,
                                    RandomSource& random = system_random());
Result<SecretBytes> open_sealed(const SecretKey& key, std::span<const std::byte> sealed);
Result<SecretBytes> open_with_subkey(const SecretKey& key, KeyPurpose purpose,
                                     std::span<const std::byte> sealed);

// The refusal of every vault reader for bytes that end too soon.
ApiError truncated_vault_error();

// Wipes the buffer's whole allocation and leaves it empty with no allocation.
void free_secret_bytes(SecretBytes& buffer);

}  // namespace quillet
