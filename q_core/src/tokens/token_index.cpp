#include "tokens/token_index.h"

#include "text/normalize.h"

namespace quillet {

TokenIndex::TokenIndex(const TokenTable& table) {
  // Table order: the first entry holding a spelling keeps it, as the walk of
  // token_for_value would find it first.
  for (const auto& [token, entry] : table) {
    by_spelling_.try_emplace(nfc_text(entry.value), token);
    for (const auto& alias : entry.aliases) by_spelling_.try_emplace(nfc_text(alias), token);
  }
}

std::optional<std::string> TokenIndex::find(std::string_view value) const {
  // Most values are in NFC already: looked up as they stand, with no copy made.
  const auto it = is_nfc_text(value) ? by_spelling_.find(value) : by_spelling_.find(nfc_text(value));
  if (it == by_spelling_.end()) return std::nullopt;
  return it->second;
}

void TokenIndex::add(std::string_view value, std::string token) {
  by_spelling_.try_emplace(nfc_text(value), std::move(token));
}

}  // namespace quillet
