/*
 * Computes a short keyed tag over length-prefixed NFC text, so composed and decomposed accents
 * agree; with only 32 bits, different values can share a tag.
 */
#include "crypto/value_digest.h"

#include "text/normalize.h"
#include "crypto/key_labels.h"
#include "bytes/stored_bytes.h"

namespace quillet {

std::string value_digest(const SecretKey& value_key, std::string_view text) {
  const std::string nfc = nfc_text(text);
  StoredWriter message;
  message.u64(nfc.size());
  message.raw(std::as_bytes(std::span(nfc.data(), nfc.size())));
  std::string tag = hex_prefix(keyed_digest(value_key, kValueDigestLabel, message.bytes()), 8);
  message.wipe();
  return tag;
}

}  // namespace quillet
