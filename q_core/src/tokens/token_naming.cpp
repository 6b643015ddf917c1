/*
 * Makes a naming either from two random bytes or from two subkeys of a session key.
 */
#include "tokens/token_naming.h"

#include <array>

namespace quillet {

TokenNaming random_token_naming(RandomSource& random) {
  Digest drawn{};
  random.fill(std::span(drawn).first(2));
  return TokenNaming{hex_prefix(drawn, 4), std::nullopt};
}

TokenNaming token_naming_from_key(const SecretKey& session_key) {
  TokenNaming naming;
  {
    // Namespace and value key come from different purposes, so the namespace, which tokens show
    // openly, is not cut from the key that makes tags.
    const SecretKey name_key = derive_subkey(session_key, KeyPurpose::SessionNamespace);
    naming.name_space = hex_prefix(name_key.bytes(), 4);
  }
  naming.value_key = derive_subkey(session_key, KeyPurpose::SessionValue);
  return naming;
}

void set_token_naming(TokenNaming& naming, TokenNaming session) {
  naming.name_space = std::move(session.name_space);
  naming.value_key = std::move(session.value_key);
}

}  // namespace quillet
