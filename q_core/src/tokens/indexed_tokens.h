// An open document's token table together with an index from every spelling
// it holds (in NFC) to the tokens whose entries hold it, a hash of its token
// texts and the four-digit tags it holds. A long document has a hundred
// thousand places over tens of thousands of tokens; finding a value's token
// by walking the table, and normalising every entry on the way, made each
// protected place cost what the whole table holds. Every change goes through
// here, so the index can never fall behind the table.
#pragma once

#include "tokens/short_tags.h"
#include "tokens/token_table.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quillet {

class IndexedTokens {
public:
  IndexedTokens() = default;
  explicit IndexedTokens(TokenTable table);
  // The index views the table's own keys: a copy indexes its own table.
  IndexedTokens(const IndexedTokens& other);
  IndexedTokens& operator=(const IndexedTokens& other);
  IndexedTokens(IndexedTokens&&) noexcept = default;
  IndexedTokens& operator=(IndexedTokens&&) noexcept = default;

  // Read as the plain table it is.
  const TokenTable& table() const { return joined(); }
  operator const TokenTable&() const { return joined(); }  // NOLINT: reads as the table
  TokenTable::const_iterator begin() const { return joined().begin(); }
  TokenTable::const_iterator end() const { return joined().end(); }
  TokenTable::const_iterator find(std::string_view token) const { return joined().find(token); }
  const TokenEntry& at(std::string_view token) const;
  // An entry to change in place, as a test does to stage a table: the index
  // of spellings is built again before it is next used.
  TokenEntry& at(std::string_view token);
  bool contains(std::string_view token) const { return texts_.contains(token); }
  // contains(token_text(name_space, kind code, tag)) for a tag of four
  // upper-case hexadecimal digits, read as a number.
  bool holds_short_tag(std::string_view name_space, std::string_view kind_code, std::uint16_t tag) const {
    return short_tags_.holds(name_space, kind_code, tag);
  }
  std::size_t size() const { return table_.size() + staged_.size(); }
  bool empty() const { return size() == 0; }

  // token_for_value(table(), value), by one lookup.
  std::optional<std::string> token_for_value(std::string_view value) const;

  // Room in the indexes for `more` tokens to come: a scan that protects a
  // hundred thousand values otherwise grows them step by step, each step
  // walking every token held so far.
  void reserve(std::size_t more);

  // While one lives, a token new to the table waits beside it, known at once
  // to every lookup above, and the waiting ones join the table together, in
  // order, when it ends or the table is next read: a scan that mints a
  // hundred thousand tokens otherwise walked the tree down for each, a miss
  // of the cache at every step. A reference to the table taken before it
  // does not see the waiting tokens until they joined.
  class Staging {
  public:
    explicit Staging(IndexedTokens& tokens) : tokens_(tokens) { ++tokens_.staging_; }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    ~Staging() {
      --tokens_.staging_;
      tokens_.join_staged();
    }

  private:
    IndexedTokens& tokens_;
  };

  // As insert_token, remove_token and add_token_alias on the table.
  const std::string& insert(std::string token, TokenEntry entry);
  void remove(std::string_view token);
  bool add_alias(std::string_view token, std::string spelling);
  void clear();
  // For a change of the whole table at once (renaming every token): the
  // index is built again afterwards.
  template <class Change>
  decltype(auto) change_all(Change&& change) {
    struct Reindex {
      IndexedTokens& self;
      ~Reindex() { self.reindex(); }
    } reindex{*this};
    join_staged();
    return std::forward<Change>(change)(table_);
  }

  // Equal tables; the indexes, built from them, are equal when kept right.
  bool operator==(const IndexedTokens& other) const;

private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // The tokens holding one spelling, in table order; nearly always one.
  struct Holders {
    std::string_view first;
    std::vector<std::string_view> more;
    // The spelling, when the key may not view an entry's own: an alias (a
    // list that grows moves it), a value not in NFC, or one whose entry went.
    std::unique_ptr<std::string> own;
    bool operator==(const Holders& other) const { return first == other.first && more == other.more; }
  };

  void index_entry(std::string_view token, const TokenEntry& entry) const;
  void unindex_entry(std::string_view token, const TokenEntry& entry) const;
  // `spelling` is in NFC; `stays` when it is an entry's value, which stays
  // where it is as long as its entry does.
  void hold(std::string_view spelling, bool stays, std::string_view token) const;
  void release(std::string_view spelling, std::string_view token) const;
  void reindex();
  void reindex_if_stale() const;
  // The staged tokens joined to the table.
  void join_staged() const;
  const TokenTable& joined() const {
    join_staged();
    return table_;
  }

  // With the staged tokens, the table; joining them changes no answer.
  mutable TokenTable table_;
  // Nodes of new entries, made apart from the table and moved into it whole:
  // the keys and values the indexes view never move.
  mutable std::vector<TokenTable::node_type> staged_;
  TokenTable spare_;  // empty; where a staged node is made
  int staging_ = 0;
  // NFC spelling -> holders; views of table_'s keys, which its nodes keep in
  // place. A hundred thousand values mostly in NFC: a key views the value of
  // an entry, or else the holders' own copy, never a copy per value.
  // Built again before its next use once an entry was handed out to change.
  mutable std::unordered_map<std::string_view, Holders, Hash, std::equal_to<>> by_spelling_;
  mutable bool stale_ = false;
  std::unordered_set<std::string_view, Hash> texts_;
  ShortTags short_tags_;
};

// The plain table's operations, on the document's table.
const std::string& insert_token(IndexedTokens& tokens, std::string token, TokenEntry entry);
void remove_token(IndexedTokens& tokens, std::string_view token);
bool add_token_alias(IndexedTokens& tokens, std::string_view token, std::string spelling);
std::optional<std::string> token_for_value(const IndexedTokens& tokens, std::string_view text);

}  // namespace quillet
