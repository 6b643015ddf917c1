// The stored form of the vault's contents, as decode_vault_model reads it
// after the vault file's seal has opened. The first byte chooses whether
// credentials are sealed (a format-2 file) or plain (format 1).
#include "vault/vault_model_codec.h"

#include <cstdint>
#include <cstdlib>

namespace {

const quillet::SecretKey& fuzz_master_key() {
  static const quillet::SecretKey key = [] {
    std::array<std::byte, quillet::kKeySize> b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::byte>(i * 7 + 1);
    return quillet::SecretKey(b);
  }();
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool sealed = (data[0] & 1) != 0;
  const auto stored = std::as_bytes(std::span(data + 1, size - 1));
  auto model = quillet::decode_vault_model(stored, fuzz_master_key(), sealed);
  if (!model) return 0;
  // Whatever decodes must survive a round trip through the newest version.
  auto again = quillet::encode_vault_model(*model, fuzz_master_key());
  if (!again) std::abort();
  auto reread = quillet::decode_vault_model(*again, fuzz_master_key(), true);
  if (!reread || !(*reread == *model)) std::abort();
  return 0;
}
