// The document's tokens as the tokens panel lists them: one row per token a
// protected place uses, each describing the first decision about its value.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

struct TokenRow {
  std::string token;
  Kind kind = Kind::Person;
  Scope scope = Scope::Once;
  Source source = Source::GeneralRule;
  bool decided_by_you = false;
  std::string detail;  // the reason of the protection that minted the token
  bool operator==(const TokenRow&) const = default;
};

// Each place's token once, in the order of first appearance.
std::vector<std::string> distinct_tokens(const std::vector<Protection>& protections);

// Rows in the token table's order (byte order of the token texts). The
// request's tokens are listed only while the document has no text of its own.
std::vector<TokenRow> token_rows(const Bench& bench);

// One locked step.
Result<std::vector<TokenRow>> list_tokens(StoreSlot& slot, std::uint32_t number);

}  // namespace quillet
