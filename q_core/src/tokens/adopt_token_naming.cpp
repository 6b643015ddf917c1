#include "tokens/adopt_token_naming.h"

#include "tokens/token_text.h"
#include "crypto/value_digest.h"

#include <set>

namespace quillet {
namespace {

// The renames the walk notes: an entry already under its new text stays, and
// of entries that arrive at one new text the first goes there, the others stay.
std::vector<TokenRename> noted_renames(const TokenTable& table, const TokenNaming& session) {
  std::vector<TokenRename> renames;
  if (!session.value_key) return renames;  // without a key there are no value tags to move to
  std::set<std::string, std::less<>> produced;
  for (const auto& [token, entry] : table) {
    std::string renamed =
        token_text(session.name_space, entry.kind, value_digest(*session.value_key, entry.value));
    const bool first = produced.insert(renamed).second;
    if (renamed != token && first) renames.emplace_back(token, std::move(renamed));
  }
  return renames;
}

// A rename onto the text of an entry that stays would drop that entry, so the
// mover stays too; and since that may free no text another mover counted on,
// repeat until nothing changes.
void keep_movers_off_staying_texts(const TokenTable& table, std::vector<TokenRename>& renames) {
  std::set<std::string_view, std::less<>> moving;
  for (const auto& r : renames) moving.insert(r.first);
  std::set<std::string_view, std::less<>> staying;
  for (const auto& [token, entry] : table) {
    if (!moving.contains(token)) staying.insert(token);
  }
  bool changed = true;
  while (changed) {
    changed = false;
    std::erase_if(renames, [&](const TokenRename& r) {
      if (!staying.contains(r.second)) return false;
      staying.insert(table.find(r.first)->first);
      changed = true;
      return true;
    });
  }
}

}  // namespace

std::vector<TokenRename> adopt_token_naming(TokenTable& table, TokenNaming& naming,
                                            TokenNaming session) {
  std::vector<TokenRename> renames = noted_renames(table, session);
  keep_movers_off_staying_texts(table, renames);
  // All movers leave before any arrives, so one may take another's old text.
  std::vector<TokenTable::node_type> moved;
  moved.reserve(renames.size());
  for (const auto& [from, to] : renames) {
    auto node = table.extract(from);
    node.key() = to;
    moved.push_back(std::move(node));
  }
  for (auto& node : moved) table.insert(std::move(node));
  set_token_naming(naming, std::move(session));
  return renames;
}

}  // namespace quillet
