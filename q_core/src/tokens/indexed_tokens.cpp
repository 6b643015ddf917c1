#include "tokens/indexed_tokens.h"

#include "text/byte_order.h"
#include "text/normalize.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace quillet {

IndexedTokens::IndexedTokens(TokenTable table) : table_(std::move(table)) { reindex(); }

IndexedTokens::IndexedTokens(const IndexedTokens& other) : table_(other.table()) { reindex(); }

IndexedTokens& IndexedTokens::operator=(const IndexedTokens& other) {
  if (this != &other) {
    staged_.clear();
    table_ = other.table();
    reindex();
  }
  return *this;
}

const TokenEntry& IndexedTokens::at(std::string_view token) const {
  const auto it = joined().find(token);
  if (it == table_.end()) throw std::out_of_range("no such token");
  return it->second;
}

TokenEntry& IndexedTokens::at(std::string_view token) {
  join_staged();
  const auto it = table_.find(token);
  if (it == table_.end()) throw std::out_of_range("no such token");
  stale_ = true;
  return it->second;
}

namespace {

// Calls use(nfc, is_the_text_itself) with the NFC form of a text, made only
// when the text is not in NFC already.
template <class Use>
void with_nfc(std::string_view text, Use&& use) {
  if (is_nfc_text(text)) {
    use(text, true);
    return;
  }
  const std::string nfc = nfc_text(text);
  use(std::string_view(nfc), false);
}

}  // namespace

std::optional<std::string> IndexedTokens::token_for_value(std::string_view value) const {
  reindex_if_stale();
  // Most values are in NFC already: looked up as they stand, with no copy made.
  const auto it = is_nfc_text(value) ? by_spelling_.find(value) : by_spelling_.find(nfc_text(value));
  if (it == by_spelling_.end()) return std::nullopt;
  return std::string(it->second.first);
}

void IndexedTokens::reserve(std::size_t more) {
  reindex_if_stale();
  texts_.reserve(texts_.size() + more);
  by_spelling_.reserve(by_spelling_.size() + more);
}

const std::string& IndexedTokens::insert(std::string token, TokenEntry entry) {
  reindex_if_stale();
  if (staging_ > 0 && !texts_.contains(token)) {
    auto node = spare_.extract(spare_.emplace(std::move(token), std::move(entry)).first);
    texts_.insert(node.key());
    short_tags_.add(node.key());
    index_entry(node.key(), node.mapped());
    staged_.push_back(std::move(node));
    return staged_.back().key();
  }
  join_staged();
  // One walk down the table finds the token or where it goes: with a hundred
  // thousand tokens, each step of a walk is a miss of the cache.
  auto it = table_.lower_bound(token);
  if (it != table_.end() && it->first == token) {
    unindex_entry(it->first, it->second);
    it->second = std::move(entry);
    index_entry(it->first, it->second);
    return it->first;
  }
  it = table_.emplace_hint(it, std::move(token), std::move(entry));
  texts_.insert(it->first);
  short_tags_.add(it->first);
  index_entry(it->first, it->second);
  return it->first;
}

void IndexedTokens::remove(std::string_view token) {
  reindex_if_stale();
  join_staged();
  const auto it = table_.find(token);
  if (it == table_.end()) return;
  unindex_entry(it->first, it->second);
  texts_.erase(it->first);
  short_tags_.remove(it->first);
  table_.erase(it);
}

bool IndexedTokens::add_alias(std::string_view token, std::string spelling) {
  join_staged();
  const auto it = table_.find(token);
  if (it == table_.end()) return false;
  if (entry_matches_value(it->second, spelling)) return true;
  reindex_if_stale();
  with_nfc(spelling, [&](std::string_view nfc, bool) { hold(nfc, false, it->first); });
  it->second.aliases.push_back(std::move(spelling));
  return true;
}

void IndexedTokens::clear() {
  stale_ = false;
  staged_.clear();
  by_spelling_.clear();
  texts_.clear();
  short_tags_.clear();
  table_.clear();
}

bool IndexedTokens::operator==(const IndexedTokens& other) const {
  reindex_if_stale();
  other.reindex_if_stale();
  return table() == other.table() && by_spelling_ == other.by_spelling_ && texts_ == other.texts_ &&
         short_tags_ == other.short_tags_;
}

void IndexedTokens::index_entry(std::string_view token, const TokenEntry& entry) const {
  with_nfc(entry.value, [&](std::string_view nfc, bool itself) { hold(nfc, itself, token); });
  for (const auto& alias : entry.aliases)
    with_nfc(alias, [&](std::string_view nfc, bool) { hold(nfc, false, token); });
}

void IndexedTokens::unindex_entry(std::string_view token, const TokenEntry& entry) const {
  with_nfc(entry.value, [&](std::string_view nfc, bool) { release(nfc, token); });
  for (const auto& alias : entry.aliases)
    with_nfc(alias, [&](std::string_view nfc, bool) { release(nfc, token); });
}

// An entry may hold one spelling twice (a value and an alias alike); it is
// listed once.
void IndexedTokens::hold(std::string_view spelling, bool stays, std::string_view token) const {
  // A spelling that stays where it is is its own key: one lookup finds it or
  // puts it in place, where a hundred thousand new values took two each.
  auto it = by_spelling_.end();
  if (stays) {
    bool added = false;
    std::tie(it, added) = by_spelling_.try_emplace(spelling, Holders{token, {}, nullptr});
    if (added) return;
  } else {
    it = by_spelling_.find(spelling);
    if (it == by_spelling_.end()) {
      Holders h{token, {}, std::make_unique<std::string>(spelling)};
      const std::string_view own = *h.own;
      by_spelling_.emplace(own, std::move(h));
      return;
    }
  }
  Holders& h = it->second;
  if (h.first == token || std::find(h.more.begin(), h.more.end(), token) != h.more.end()) return;
  if (token < h.first) {
    h.more.insert(h.more.begin(), h.first);
    h.first = token;
    return;
  }
  h.more.insert(std::upper_bound(h.more.begin(), h.more.end(), token), token);
}

void IndexedTokens::release(std::string_view spelling, std::string_view token) const {
  auto it = by_spelling_.find(spelling);
  if (it == by_spelling_.end()) return;
  Holders& h = it->second;
  if (h.first == token && h.more.empty()) {
    by_spelling_.erase(it);
    return;
  }
  if (h.first != token && std::find(h.more.begin(), h.more.end(), token) == h.more.end()) return;
  // The key may view the spelling of the entry that lets go: it takes its own copy.
  if (!h.own) {
    auto node = by_spelling_.extract(it);
    node.mapped().own = std::make_unique<std::string>(node.key());
    node.key() = *node.mapped().own;
    it = by_spelling_.insert(std::move(node)).position;
  }
  Holders& held = it->second;
  if (held.first == token) {
    held.first = held.more.front();
    held.more.erase(held.more.begin());
    return;
  }
  std::erase(held.more, token);
}

void IndexedTokens::reindex() {
  join_staged();
  texts_.clear();
  texts_.reserve(table_.size());
  short_tags_.clear();
  for (const auto& [token, entry] : table_) {
    texts_.insert(token);
    short_tags_.add(token);
  }
  stale_ = true;
  reindex_if_stale();
}

void IndexedTokens::reindex_if_stale() const {
  if (!stale_) return;
  join_staged();
  stale_ = false;
  by_spelling_.clear();
  for (const auto& [token, entry] : table_) index_entry(token, entry);
}

void IndexedTokens::join_staged() const {
  if (staged_.empty()) return;
  std::vector<std::string_view> keys;
  keys.reserve(staged_.size());
  for (const auto& node : staged_) keys.push_back(node.key());
  const std::vector<ByteOrdered> order = in_byte_order(keys);
  // Joined in key order, each from where the one before went while that is
  // near: all of them cost about a walk of the table, or one tree walk each
  // when they are few among many.
  constexpr int kNear = 16;
  auto at = table_.begin();
  for (std::size_t k = 0; k < order.size(); ++k) {
    // The nodes lie wherever they were made: the next ones are asked for early.
    if (k + 4 < order.size()) {
      __builtin_prefetch(&staged_[order[k + 4].index].key());
      __builtin_prefetch(keys[order[k + 4].index].data());
    }
    const std::string_view key = keys[order[k].index];
    for (int steps = 0; at != table_.end() && at->first < key; ++at) {
      if (++steps > kNear) {
        at = table_.lower_bound(key);
        break;
      }
    }
    table_.insert(at, std::move(staged_[order[k].index]));
  }
  staged_.clear();
}

const std::string& insert_token(IndexedTokens& tokens, std::string token, TokenEntry entry) {
  return tokens.insert(std::move(token), std::move(entry));
}

void remove_token(IndexedTokens& tokens, std::string_view token) { tokens.remove(token); }

bool add_token_alias(IndexedTokens& tokens, std::string_view token, std::string spelling) {
  return tokens.add_alias(token, std::move(spelling));
}

std::optional<std::string> token_for_value(const IndexedTokens& tokens, std::string_view text) {
  return tokens.token_for_value(text);
}

}  // namespace quillet
