/*
 * Makes keys, splits them by purpose, and uses them to seal, open and digest bytes. A SecretKey
 * comes from raw bytes, a RandomSource or a passphrase, and derive_subkey turns it into a separate
 * key per purpose. seal and open_sealed share one layout and must change together. Functions that
 * call libsodium run ensure_crypto_ready() first; passphrase_key uses argon2 and does not need it.
 */
#include "crypto/keys.h"

#include "platform/crypto_init.h"
#include "crypto/key_labels.h"
#include "bytes/stored_bytes.h"

#include <argon2.h>
#include <sodium.h>

#include <algorithm>

namespace quillet {
namespace {

const unsigned char* in_ptr(std::span<const std::byte> bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* out_ptr(std::span<std::byte> bytes) {
  return reinterpret_cast<unsigned char*>(bytes.data());
}

// The codes argon2 gives for parameters it will not run with, as opposed to a
// failure while it runs.
bool is_parameter_fault(int code) {
  // Decides which message passphrase_key gives. Codes not listed, such as a failed memory
  // allocation, are not blamed on the stored parameters.
  switch (code) {
    case ARGON2_TIME_TOO_SMALL:
    case ARGON2_TIME_TOO_LARGE:
    case ARGON2_MEMORY_TOO_LITTLE:
    case ARGON2_MEMORY_TOO_MUCH:
    case ARGON2_LANES_TOO_FEW:
    case ARGON2_LANES_TOO_MANY:
    case ARGON2_THREADS_TOO_FEW:
    case ARGON2_THREADS_TOO_MANY:
    case ARGON2_SALT_TOO_SHORT:
    case ARGON2_SALT_TOO_LONG:
      return true;
    default:
      return false;
  }
}

// Threads do not change the result; a few are enough for the lanes a vault may ask.
constexpr std::uint32_t kMaxArgonThreads = 4;

}  // namespace

SecretKey::SecretKey(std::span<const std::byte, kKeySize> bytes) {
  std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

SecretKey::~SecretKey() { wipe_memory(bytes_.data(), bytes_.size()); }

std::optional<SecretKey> SecretKey::from_bytes(std::span<const std::byte> bytes) {
  // first<kKeySize>() is undefined on a shorter span, so the size has to be checked before it.
  if (bytes.size() != kKeySize) return std::nullopt;
  return SecretKey(bytes.first<kKeySize>());
}

SecretKey SecretKey::random(RandomSource& random) {
  SecretKey key;
  random.fill(key.writable_bytes());
  return key;
}

bool SecretKey::operator==(const SecretKey& other) const {
  ensure_crypto_ready();
  return sodium_memcmp(bytes_.data(), other.bytes_.data(), kKeySize) == 0;
}

Result<SecretKey> passphrase_key(const SecretText& passphrase, const KdfParams& params) {
  // Must come before the cast to 32 bits below, which would otherwise cut an oversized length and
  // hash only part of the passphrase.
  if (passphrase.size() > ARGON2_MAX_PWD_LENGTH) {
    return fail(payload_refused(std::string("the passphrase could not be turned into a key: ") +
                                argon2_error_message(ARGON2_PWD_TOO_LONG)));
  }
  SecretKey key;
  // Zeroed so that the optional secret, associated data and allocator callbacks are unset. The
  // pointers set below refer to key, passphrase and params without copying, and all three outlive
  // the argon2_ctx call.
  argon2_context ctx{};
  ctx.out = out_ptr(key.writable_bytes());
  ctx.outlen = kKeySize;
  // argon2 never writes through pwd without ARGON2_FLAG_CLEAR_PASSWORD.
  ctx.pwd = const_cast<unsigned char*>(in_ptr(passphrase.bytes()));
  ctx.pwdlen = static_cast<std::uint32_t>(passphrase.size());
  ctx.salt = const_cast<unsigned char*>(in_ptr(params.salt));
  ctx.saltlen = kSaltSize;
  ctx.t_cost = params.time_cost;
  ctx.m_cost = params.memory_kib;
  ctx.lanes = params.lanes;
  // The lane count does affect the result, so it is passed on unchanged and only the threads are
  // limited: 8 lanes run on 4 threads. With 0 lanes the clamp gives 1 thread and leaves argon2 to
  // refuse the lane count.
  ctx.threads = std::clamp<std::uint32_t>(params.lanes, 1, kMaxArgonThreads);
  ctx.version = ARGON2_VERSION_13;
  ctx.flags = ARGON2_DEFAULT_FLAGS;

  const int code = argon2_ctx(&ctx, Argon2_id);
  if (code == ARGON2_OK) return key;
  const char* prefix = is_parameter_fault(code)
                           ? "the vault's stored KDF parameters are not usable: "
                           : "the passphrase could not be turned into a key: ";
  return fail(payload_refused(std::string(prefix) + argon2_error_message(code)));
}

SecretKey derive_subkey(const SecretKey& key, KeyPurpose purpose) {
  ensure_crypto_ready();
  // The enumerator's value is the index, so SessionSeal (5) picks "quillet.session-seal". A new
  // purpose needs its label at the same position, and reordering either side changes the derived
  // keys.
  const std::string_view label = kPurposeLabels[static_cast<std::size_t>(purpose)];
  SecretKey subkey;
  crypto_generichash(out_ptr(subkey.writable_bytes()), kKeySize,
                     reinterpret_cast<const unsigned char*>(label.data()), label.size(),
                     in_ptr(key.bytes()), kKeySize);
  return subkey;
}

Digest keyed_digest(const SecretKey& key, std::string_view label,
                    std::span<const std::byte> data) {
  ensure_crypto_ready();
  crypto_generichash_state state;
  // BLAKE2b mixes the output length into its starting state, so the length given here has to match
  // the one given to final.
  crypto_generichash_init(&state, in_ptr(key.bytes()), kKeySize, sizeof(Digest));
  StoredWriter prefix;
  prefix.u64(label.size());
  prefix.raw(std::as_bytes(std::span(label.data(), label.size())));
  // Hashing the prefix and then the data gives the same digest as hashing them joined, without
  // copying the data. For the label "value" the prefix is 8 length bytes plus 5 letters, 13 in
  // all.
  crypto_generichash_update(&state, in_ptr(prefix.bytes()), prefix.bytes().size());
  crypto_generichash_update(&state, in_ptr(data), data.size());
  Digest digest{};
  crypto_generichash_final(&state, out_ptr(digest), digest.size());
  // The state holds the key's block.
  wipe_memory(&state, sizeof(state));
  return digest;
}

Digest document_marker(const SecretKey& session_key, std::string_view document_text) {
  return keyed_digest(session_key, kDocumentMarkerLabel,
                      std::as_bytes(std::span(document_text.data(), document_text.size())));
}

std::string hex_prefix(std::span<const std::byte, 32> bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Rounds up for an odd n: 5 takes 3 bytes, makes 6 digits, and the resize below cuts them to 5.
  // An n of 70 is held to 32 bytes and yields 64 digits.
  const std::size_t count = std::min<std::size_t>((n + 1) / 2, bytes.size());
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const auto b = std::to_integer<unsigned>(bytes[i]);
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  if (out.size() > n) out.resize(n);
  return out;
}

Result<std::vector<std::byte>> seal(const SecretKey& key, std::span<const std::byte> plaintext,
                                    RandomSource& random) {
  ensure_crypto_ready();
  // libsodium aborts the process on a longer message, so the limit is turned into an ordinary
  // failure here.
  if (plaintext.size() > crypto_aead_chacha20poly1305_ietf_MESSAGEBYTES_MAX) {
    return fail(payload_refused("sealing failed"));
  }
  // A 100-byte plaintext gives 128 bytes: nonce at 0 to 11, ciphertext at 12 to 111, tag at 112 to
  // 127.
  std::vector<std::byte> sealed(plaintext.size() + kSealOverhead);
  const std::span<std::byte> nonce = std::span(sealed).first(kNonceSize);
  // Drawn anew for every call, because repeating a nonce under one key exposes relations between
  // plaintexts and lets tags be forged.
  random.fill(nonce);
  unsigned long long written = 0;
  const int rc = crypto_aead_chacha20poly1305_ietf_encrypt(
      out_ptr(std::span(sealed).subspan(kNonceSize)), &written, in_ptr(plaintext),
      plaintext.size(), nullptr, 0, nullptr, in_ptr(nonce), in_ptr(key.bytes()));
  // written counts ciphertext and tag but not the nonce, which was placed separately.
  if (rc != 0 || written != plaintext.size() + kSealTagSize) {
    return fail(payload_refused("sealing failed"));
  }
  return sealed;
}

Result<SecretBytes> open_sealed(const SecretKey& key, std::span<const std::byte> sealed) {
  ensure_crypto_ready();
  // Up to 12 bytes count as truncated, and 13 to 27 fail as authentication because no whole tag
  // fits. 28 bytes are the sealed form of an empty plaintext. The second check also keeps the size
  // subtraction below from wrapping.
  if (sealed.size() <= kNonceSize) return fail(truncated_vault_error());
  const auto nonce = sealed.first(kNonceSize);
  const auto body = sealed.subspan(kNonceSize);
  if (body.size() < kSealTagSize) return fail(api_error::VaultAuthenticationFailed{});
  SecretBytes plaintext(body.size() - kSealTagSize);
  unsigned long long written = 0;
  const int rc = crypto_aead_chacha20poly1305_ietf_decrypt(
      out_ptr(std::span(plaintext)), &written, nullptr, in_ptr(body), body.size(), nullptr, 0,
      in_ptr(nonce), in_ptr(key.bytes()));
  // The plaintext is handed out only once the tag has matched.
  if (rc != 0 || written != plaintext.size()) {
    return fail(api_error::VaultAuthenticationFailed{});
  }
  return plaintext;
}

Result<SecretBytes> open_with_subkey(const SecretKey& key, KeyPurpose purpose,
                                     std::span<const std::byte> sealed) {
  // The purpose must be the one used for sealing, or opening fails as authentication. The sub-key
  // is wiped on return.
  const SecretKey subkey = derive_subkey(key, purpose);
  return open_sealed(subkey, sealed);
}

ApiError truncated_vault_error() { return payload_refused("this vault file is truncated"); }

void free_secret_bytes(SecretBytes& buffer) {
  // Swapping moves the allocation into a local that is then destroyed; clear() alone would not
  // give it up.
  SecretBytes released;
  released.swap(buffer);
}  // `released` wipes its whole capacity here

}  // namespace quillet
