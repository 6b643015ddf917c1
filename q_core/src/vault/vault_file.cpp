/*
 * Turns the bytes of a vault file into a VaultFile and back, and does the key work on it. Parsing
 * goes from the outside in: magic, version, cipher suite, cost bounds, then the two
 * length-prefixed blobs. Opening takes two steps: the passphrase unwraps the master key, and that
 * key opens the contents. The format version decides which key opens the contents, so the two must
 * change together, as they do in reseal_contents. Functions that alter a VaultFile passed to them
 * assign to it only after their last step that can fail.
 */
#include "vault/vault_file.h"

#include "bytes/stored_bytes.h"

#include <algorithm>
#include <string>

namespace quillet {
namespace {

constexpr std::array<std::byte, 4> kMagic = {std::byte{'Q'}, std::byte{'V'}, std::byte{'L'},
                                            std::byte{'T'}};
constexpr std::uint8_t kCipherSuite = 1;

constexpr std::uint32_t kMinMemoryKib = 8;
// 131072 KiB is 128 MiB, twice what a new vault uses by default. Parsing applies these bounds, so
// tightening one below costs already stored would make those vaults unreadable.
constexpr std::uint32_t kMaxMemoryKib = 131072;
constexpr std::uint32_t kMaxTimeCost = 8;
constexpr std::uint32_t kMaxLanes = 4;
constexpr std::uint32_t kMemoryKibPerLane = 8;

std::string range_refusal(std::string_view name, std::uint32_t value, std::uint32_t low,
                          std::uint32_t high) {
  return std::string(name) + " " + std::to_string(value) + " is outside the supported range " +
         std::to_string(low) + "..=" + std::to_string(high);
}

// Reads the fields after the version; every short read is a truncation.
Result<VaultFile> parse_fields(StoredReader& in, std::uint16_t version) {
  const auto suite = in.u8();
  if (!suite) return fail(truncated_vault_error());
  if (*suite != kCipherSuite)
    return fail(payload_refused("this vault uses cipher suite " + std::to_string(*suite) +
                                ", which this build does not know"));
  const auto memory = in.u32();
  const auto time = in.u32();
  const auto lanes = in.u32();
  const auto salt = in.take(kSaltSize);
  if (!memory || !time || !lanes || !salt) return fail(truncated_vault_error());
  // Checked while parsing, before any passphrase is run through these costs, so a parsed VaultFile
  // carries costs within bounds.
  auto kdf = check_kdf_params(*memory, *time, *lanes, salt->first<kSaltSize>());
  if (!kdf) return fail(kdf.error());

  auto wrapped = in.byte_string();
  if (!wrapped) return fail(truncated_vault_error());
  auto contents = in.byte_string();
  if (!contents) return fail(truncated_vault_error());
  if (!in.at_end()) return fail(api_error::TrailingVaultData{});
  // The version is kept as read, not raised to the current one: open_contents still needs it to
  // pick the key.
  return VaultFile{std::move(*wrapped), std::move(*contents), *kdf, version};
}

// The one place where a master key is wrapped, both for a new vault and for a changed passphrase.
// The passphrase key lives only for the length of the call.
Result<std::vector<std::byte>> wrap_master_key(const SecretText& passphrase, const KdfParams& kdf,
                                               const SecretKey& master_key, RandomSource& random) {
  auto passphrase_key_ = passphrase_key(passphrase, kdf);
  if (!passphrase_key_) return fail(passphrase_key_.error());
  return seal(*passphrase_key_, master_key.bytes(), random);
}

}  // namespace

Result<KdfParams> check_kdf_params(std::uint32_t memory_kib, std::uint32_t time_cost,
                                   std::uint32_t lanes, std::span<const std::byte, kSaltSize> salt) {
  if (memory_kib < kMinMemoryKib || memory_kib > kMaxMemoryKib)
    return fail(api_error::UnsupportedKdfParameters{
        range_refusal("m_cost", memory_kib, kMinMemoryKib, kMaxMemoryKib)});
  if (time_cost < 1 || time_cost > kMaxTimeCost)
    return fail(api_error::UnsupportedKdfParameters{range_refusal("t_cost", time_cost, 1, kMaxTimeCost)});
  if (lanes < 1 || lanes > kMaxLanes)
    return fail(api_error::UnsupportedKdfParameters{range_refusal("p_cost", lanes, 1, kMaxLanes)});
  // The least memory grows with the lanes: 4 lanes need 8 * 4 = 32 KiB, so 16 KiB passes the plain
  // range check but is refused here. The lanes are already known to be at most 4, so the product
  // cannot overflow.
  if (memory_kib < kMemoryKibPerLane * lanes)
    return fail(api_error::UnsupportedKdfParameters{
        "m_cost " + std::to_string(memory_kib) + " is too small for p_cost " +
        std::to_string(lanes) + "; at least " + std::to_string(kMemoryKibPerLane * lanes) +
        " is required"});
  KdfParams kdf;
  std::copy(salt.begin(), salt.end(), kdf.salt.begin());
  kdf.memory_kib = memory_kib;
  kdf.time_cost = time_cost;
  kdf.lanes = lanes;
  return kdf;
}

Result<VaultFile> parse_vault_file(std::span<const std::byte> content) {
  if (content.empty())
    return fail(payload_refused(
        "this vault file holds no bytes at all, so there is nothing in it to open"));
  // Must come before the comparison below, which reads four bytes of the content. Three bytes
  // count as truncated even when they match the magic so far.
  if (content.size() < kMagic.size()) return fail(truncated_vault_error());
  if (!std::equal(kMagic.begin(), kMagic.end(), content.begin()))
    return fail(payload_refused("this is not a Quillet vault file"));
  StoredReader in(content.subspan(kMagic.size()));
  const auto version = in.u16();
  if (!version) return fail(truncated_vault_error());
  // Refused before any later field is read, as a newer format may lay them out differently.
  // Formats 0 and 1 pass and share the layout of format 2.
  if (*version > kVaultFormatVersion)
    return fail(payload_refused("this vault was written by a newer version of Quillet (format " +
                                std::to_string(*version) + ", this build knows " +
                                std::to_string(kVaultFormatVersion) + ")"));
  return parse_fields(in, *version);
}

// Must mirror parse_fields field for field. With a 16-byte salt, 4 + 2 + 1 + 12 + 16 = 35 bytes
// stand before the first blob's length.
std::vector<std::byte> encode_vault_file(const VaultFile& file) {
  StoredWriter out;
  out.raw(kMagic);
  // The file's own version, not the current one: after a passphrase change a format 1 file still
  // has its contents under the master key itself.
  out.u16(file.format_version);
  out.u8(kCipherSuite);
  out.u32(file.kdf.memory_kib);
  out.u32(file.kdf.time_cost);
  out.u32(file.kdf.lanes);
  out.raw(file.kdf.salt);
  out.byte_string(file.wrapped_master_key);
  out.byte_string(file.sealed_contents);
  // Only sealed bytes and public parameters: nothing here needs wiping.
  const SecretBytes& bytes = out.bytes();
  return std::vector<std::byte>(bytes.begin(), bytes.end());
}

// The costs must lie within the bounds of check_kdf_params, since parsing applies them when the
// file is read back.
Result<NewVaultFile> new_vault_file(const SecretText& passphrase,
                                    std::span<const std::byte> contents, RandomSource& random,
                                    const KdfCosts& costs) {
  KdfParams kdf;
  random.fill(kdf.salt);
  kdf.memory_kib = costs.memory_kib;
  kdf.time_cost = costs.time_cost;
  kdf.lanes = costs.lanes;
  // Both blobs start empty; the wrapping and reseal_contents below fill them in before the file is
  // returned.
  NewVaultFile out{VaultFile{{}, {}, kdf, kVaultFormatVersion}, SecretKey::random(random)};
  auto wrapped = wrap_master_key(passphrase, kdf, out.master_key, random);
  if (!wrapped) return fail(wrapped.error());
  out.file.wrapped_master_key = std::move(*wrapped);
  if (auto sealed = reseal_contents(out.file, out.master_key, contents, random); !sealed)
    return fail(sealed.error());
  return out;
}

Result<SecretKey> unwrap_master_key(const VaultFile& file, const SecretText& passphrase) {
  auto key = passphrase_key(passphrase, file.kdf);
  if (!key) return fail(key.error());
  auto plain = open_sealed(*key, file.wrapped_master_key);
  if (!plain) return fail(plain.error());
  auto master = SecretKey::from_bytes(*plain);
  if (!master) return fail(payload_refused("the wrapped master key has the wrong length"));
  return std::move(*master);
}

Result<SecretBytes> open_contents(const VaultFile& file, const SecretKey& master_key) {
  // Parsing refuses versions above the current one, so for a parsed file this branch means exactly
  // format 2.
  if (file.format_version >= kVaultFormatVersion)
    return open_with_subkey(master_key, KeyPurpose::VaultContents, file.sealed_contents);
  return open_sealed(master_key, file.sealed_contents);
}

// The plaintext must be a model encoded with its credentials sealed, because the version set here
// also makes credentials_sealed true for the file.
Result<void> reseal_contents(VaultFile& file, const SecretKey& master_key,
                             std::span<const std::byte> plaintext, RandomSource& random) {
  auto sealed = seal(derive_subkey(master_key, KeyPurpose::VaultContents), plaintext, random);
  if (!sealed) return fail(sealed.error());
  file.sealed_contents = std::move(*sealed);
  file.format_version = kVaultFormatVersion;
  return {};
}

Result<void> change_vault_passphrase(VaultFile& file, const SecretText& old_passphrase,
                                     const SecretText& new_passphrase, RandomSource& random) {
  // Unwrapping uses the old salt and costs still in `file`, so it has to happen before they are
  // replaced.
  auto master = unwrap_master_key(file, old_passphrase);
  if (!master) return fail(master.error());
  std::array<std::byte, kSaltSize> salt{};
  random.fill(salt);
  auto kdf = check_kdf_params(file.kdf.memory_kib, file.kdf.time_cost, file.kdf.lanes, salt);
  if (!kdf) return fail(kdf.error());
  auto wrapped = wrap_master_key(new_passphrase, *kdf, *master, random);
  if (!wrapped) return fail(wrapped.error());
  // The wrapped key and its parameters belong together: with the old salt left in place, the new
  // passphrase would derive a different key and fail to unwrap.
  file.wrapped_master_key = std::move(*wrapped);
  file.kdf = *kdf;
  return {};
}

}  // namespace quillet
