// Every place where any of many byte strings stands in a text, found in one
// pass over the text (Aho-Corasick). The cost is the text's length plus the
// places found, however many of the strings begin alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillet {

class KeyAutomaton {
public:
  // Empty keys are never found; a key given twice is found under its first index.
  explicit KeyAutomaton(const std::vector<std::string>& keys);

  // Calls found(key index, start offset) for every occurrence of every key,
  // overlapping ones included, in the order of their ends.
  template <class Found>
  void each_place(std::string_view text, Found&& found) const;

private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  struct Node {
    std::uint32_t fail = 0;
    std::uint32_t key = kNone;         // the key that ends here
    std::uint32_t next_end = kNone;    // the nearest node down the fail chain where a key ends
    std::uint32_t depth = 0;
  };

  std::uint32_t child(std::uint32_t node, unsigned char byte) const;
  std::uint32_t step(std::uint32_t node, unsigned char byte) const;

  std::vector<Node> nodes_;
  std::array<std::uint32_t, 256> root_{};  // children of the root, 0 for none
  std::unordered_map<std::uint64_t, std::uint32_t> children_;  // (node << 8 | byte) -> child
};

template <class Found>
void KeyAutomaton::each_place(std::string_view text, Found&& found) const {
  std::uint32_t node = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    node = step(node, static_cast<unsigned char>(text[i]));
    for (std::uint32_t at = nodes_[node].key != kNone ? node : nodes_[node].next_end; at != kNone;
         at = nodes_[at].next_end) {
      found(static_cast<std::size_t>(nodes_[at].key), i + 1 - nodes_[at].depth);
    }
  }
}

}  // namespace quillet
