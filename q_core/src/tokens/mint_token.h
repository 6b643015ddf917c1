// Minting a new token text for a value. Minting does not insert: the caller
// first asks token_for_value, and inserts what this returns.
#pragma once

#include "types/kinds.h"
#include "platform/random_source.h"
#include "tokens/indexed_tokens.h"
#include "tokens/token_naming.h"
#include "tokens/token_table.h"

#include <string>
#include <string_view>

namespace quillet {

// A token text that parses and that the table does not hold yet. Under a value
// key the value's own tag comes first; then random 4-digit tags, then random
// 8-digit ones, and last a count-up of 8-digit tags that must meet a free one.
std::string mint_token(const TokenNaming& naming, Kind kind, std::string_view value,
                       const TokenTable& table, RandomSource& random = system_random());

// The same, the same draws giving the same token, on a document's table: its
// indexes answer each draw.
std::string mint_token(const TokenNaming& naming, Kind kind, std::string_view value,
                       const IndexedTokens& tokens, RandomSource& random = system_random());

}  // namespace quillet
