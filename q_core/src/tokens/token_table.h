// The per-document table from token text to the value it stands for. Ordered
// by the token texts' bytes; every walk goes in that order, which decides
// which entry a lookup finds first.
#pragma once

#include "types/kinds.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct TokenEntry {
  std::string value;                 // as it was protected, not normalised
  std::vector<std::string> aliases;  // further spellings of the same value
  std::string detail;                // short note shown beside the token; may be empty
  bool decided_by_you = false;       // the user's own decision made the protection
  Scope scope = Scope::Once;
  Source source = Source::GeneralRule;
  Kind kind = Kind::Person;
  bool operator==(const TokenEntry&) const = default;
};

using TokenTable = std::map<std::string, TokenEntry, std::less<>>;

// Replaces any entry already held under the token. Returns the token as the
// table holds it.
const std::string& insert_token(TokenTable& table, std::string token, TokenEntry entry);
void remove_token(TokenTable& table, std::string_view token);
// False when the table has no such token. A spelling the entry already has
// (after NFC) is not added twice.
bool add_token_alias(TokenTable& table, std::string_view token, std::string spelling);

// True when the text equals the value or an alias after NFC of both sides,
// byte for byte otherwise (no case folding, no trimming).
bool entry_matches_value(const TokenEntry& entry, std::string_view text);
// The first token in table order whose entry matches the text.
std::optional<std::string> token_for_value(const TokenTable& table, std::string_view text);
// Every entry's value and then its aliases, in table order.
std::vector<std::string> protected_spellings(const TokenTable& table);
// protected_spellings(table) == spellings, without copying a spelling.
bool has_spellings(const TokenTable& table, const std::vector<std::string>& spellings);

}  // namespace quillet
