// A set of views of texts that outlive it, kept in the order they were first
// added. A long document has a hundred thousand protected places over tens of
// thousands of tokens, and a hash set with a node per text spent more on its
// nodes than on the lookups; this one keeps the views in one array and probes
// a flat table of their positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet {

class ViewSet {
public:
  explicit ViewSet(std::size_t expected = 0);

  // True when the text was not in the set yet.
  bool insert(std::string_view text);
  // Where the text stands in items(), added at the end when it was not there.
  std::size_t place(std::string_view text);
  bool contains(std::string_view text) const { return position(text) != npos; }
  // Where the text stands in items(), or npos.
  std::size_t position(std::string_view text) const;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Every text once, in the order of first insertion.
  const std::vector<std::string_view>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }

private:
  std::size_t slot_of(std::string_view text, std::size_t hash) const;
  void grow();

  std::vector<std::string_view> items_;
  std::vector<std::size_t> hashes_;   // of each item
  // 0 empty, else the item's position + 1 in the low half and the high half
  // of its hash in the high half: a probe that meets another text mostly
  // tells so from the slot alone, without a miss of the cache on the item.
  std::vector<std::uint64_t> slots_;
};

}  // namespace quillet
