// Session records come from files another instance (or anyone with write access
// to the data directory and the key) may have written. Whatever decodes must
// encode and decode again to the same record.
#include "vault/session_record.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::as_bytes(std::span(data, size));
  auto decoded = quillet::decode_session_record(bytes);
  if (!decoded) return 0;
  auto again = quillet::decode_session_record(quillet::encode_session_record(*decoded));
  if (!again || *again != *decoded) std::abort();
  return 0;
}
