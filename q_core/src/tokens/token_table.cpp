/*
 * Keeps and searches the token table. Spellings are stored as given and normalised to NFC anew at
 * each comparison, so a lookup by value walks the entries and normalises the spellings it tries,
 * while a lookup by token uses the map's order. protected_spellings and has_spellings must walk
 * value first, then aliases, in the same order, or their results stop agreeing.
 */
#include "tokens/token_table.h"

#include "text/normalize.h"

#include <algorithm>

namespace quillet {
namespace {

// `nfc` is already in NFC; only the entry's spellings are normalised here.
bool entry_matches_nfc(const TokenEntry& entry, std::string_view nfc) {
  if (nfc_text(entry.value) == nfc) return true;
  return std::any_of(entry.aliases.begin(), entry.aliases.end(),
                     [&](const std::string& alias) { return nfc_text(alias) == nfc; });
}

}  // namespace

const std::string& insert_token(TokenTable& table, std::string token, TokenEntry entry) {
  // An existing entry is replaced whole, its aliases included; the returned reference is the map's
  // own key and lasts until that entry is erased.
  return table.insert_or_assign(std::move(token), std::move(entry)).first->first;
}

void remove_token(TokenTable& table, std::string_view token) {
  if (auto it = table.find(token); it != table.end()) table.erase(it);
}

bool add_token_alias(TokenTable& table, std::string_view token, std::string spelling) {
  const auto it = table.find(token);
  if (it == table.end()) return false;
  if (!entry_matches_value(it->second, spelling)) it->second.aliases.push_back(std::move(spelling));
  return true;
}

bool entry_matches_value(const TokenEntry& entry, std::string_view text) {
  return entry_matches_nfc(entry, nfc_text(text));
}

std::optional<std::string> token_for_value(const TokenTable& table, std::string_view text) {
  const std::string nfc = nfc_text(text);
  for (const auto& [token, entry] : table) {
    if (entry_matches_nfc(entry, nfc)) return token;
  }
  return std::nullopt;
}

std::vector<std::string> protected_spellings(const TokenTable& table) {
  std::vector<std::string> out;
  for (const auto& [token, entry] : table) {
    out.push_back(entry.value);
    out.insert(out.end(), entry.aliases.begin(), entry.aliases.end());
  }
  return out;
}

bool has_spellings(const TokenTable& table, const std::vector<std::string>& spellings) {
  auto next = spellings.begin();
  // all_of takes the predicate by value, but its copies share `next` by reference, so the position
  // carries over from entry to entry.
  const auto matches = [&](const std::string& spelling) {
    return next != spellings.end() && *next++ == spelling;
  };
  for (const auto& [token, entry] : table) {
    if (!matches(entry.value)) return false;
    if (!std::all_of(entry.aliases.begin(), entry.aliases.end(), matches)) return false;
  }
  // Spellings left over mean the list is longer than the table's.
  return next == spellings.end();
}

}  // namespace quillet
