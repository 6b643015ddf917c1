// Where a document's tokens take their namespace and tags from. A new document
// has a random namespace and random tags; once it belongs to a conversation its
// namespace and value key derive from the conversation's session key, so the
// same value gets the same token in every document of that conversation.
#pragma once

#include "platform/random_source.h"
#include "crypto/keys.h"

#include <optional>
#include <string>

namespace quillet {

struct TokenNaming {
  std::string name_space;              // 4 upper-case hexadecimal digits
  std::optional<SecretKey> value_key;  // absent: tags are random
};

// A new document's naming: two random bytes as the namespace, no value key.
TokenNaming random_token_naming(RandomSource& random);

// A conversation's naming from its session key.
TokenNaming token_naming_from_key(const SecretKey& session_key);

// Installs `session` in `naming`; the old value key is wiped. Tokens already
// minted keep their texts.
void set_token_naming(TokenNaming& naming, TokenNaming session);

}  // namespace quillet
