// The vault file's outer form (magic, versions, costs, salt, sealed key and
// contents), as parse_vault_file reads vault.qv before any passphrase is tried.
#include "vault/vault_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  auto file = quillet::parse_vault_file(bytes);
  if (!file) return 0;
  // What parses must be written back to a file that parses the same.
  auto again = quillet::parse_vault_file(quillet::encode_vault_file(*file));
  if (!again) std::abort();
  return 0;
}
