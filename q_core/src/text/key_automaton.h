// Every place where any of many byte strings stands in a text, found in one
// pass over the text (Aho-Corasick). The cost is the text's length plus the
// places found, however many of the strings begin alike. The trie is built
// from the sorted keys breadth first, so building it for tens of thousands of
// keys is a sort and one walk, with no table of edges to hash.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class KeyAutomaton {
public:
  using State = std::uint32_t;
  static constexpr State kStart = 0;
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // Empty keys are never found; a key given twice is found under its first index.
  explicit KeyAutomaton(std::span<const std::string> keys);

  // The index a key is found under: its own, or that of its first repeat;
  // kNone for an empty key.
  std::uint32_t found_as(std::size_t key) const { return found_as_[key]; }

  // For a caller that feeds the text a byte at a time.
  State step(State state, unsigned char byte) const;
  // Calls found(key index, key length) for every key that ends where `state`
  // was reached, the longest first.
  template <class Found>
  void each_key_ending(State state, Found&& found) const;

  // Calls found(key index, start offset) for every occurrence of every key,
  // overlapping ones included, in the order of their ends.
  template <class Found>
  void each_place(std::string_view text, Found&& found) const;

private:
  // A trie of a hundred thousand keys has millions of nodes: a node holds
  // only what a step needs. Its edges end where the next node's begin (the
  // last node is a stop that has none), and a key's length is kept by key.
  struct Node {
    std::uint32_t fail = 0;
    std::uint32_t key = kNone;       // the key that ends here
    std::uint32_t next_end = kNone;  // the nearest node down the fail chain where a key ends
    std::uint32_t edges_begin = 0;   // into edges_, sorted by byte
  };

  std::uint32_t child(std::uint32_t node, unsigned char byte) const;

  std::vector<Node> nodes_;         // and a stop after the last one
  std::vector<std::uint32_t> length_;  // of each distinct key, by the index it is found under
  // The byte of each edge; nodes are made breadth first, one per edge, so
  // edge e leads to node e + 1.
  std::vector<unsigned char> edges_;
  std::array<std::uint32_t, 256> root_{};  // children of the root, kNone for none
  std::vector<std::uint32_t> found_as_;    // by given key
};

inline KeyAutomaton::State KeyAutomaton::step(State state, unsigned char byte) const {
  while (true) {
    if (const std::uint32_t next = child(state, byte); next != kNone) return next;
    if (state == kStart) return kStart;
    state = nodes_[state].fail;
  }
}

inline std::uint32_t KeyAutomaton::child(std::uint32_t node, unsigned char byte) const {
  if (node == kStart) return root_[byte];
  const std::uint32_t end = nodes_[node + 1].edges_begin;
  // A node has few edges; a short scan beats a binary search on them.
  for (std::uint32_t e = nodes_[node].edges_begin; e < end; ++e) {
    if (edges_[e] == byte) return e + 1;
    if (edges_[e] > byte) break;
  }
  return kNone;
}

template <class Found>
void KeyAutomaton::each_key_ending(State state, Found&& found) const {
  for (std::uint32_t at = nodes_[state].key != kNone ? state : nodes_[state].next_end; at != kNone;
       at = nodes_[at].next_end) {
    const std::uint32_t key = nodes_[at].key;
    found(static_cast<std::size_t>(key), static_cast<std::size_t>(length_[key]));
  }
}

template <class Found>
void KeyAutomaton::each_place(std::string_view text, Found&& found) const {
  State state = kStart;
  for (std::size_t i = 0; i < text.size(); ++i) {
    state = step(state, static_cast<unsigned char>(text[i]));
    each_key_ending(state, [&](std::size_t key, std::size_t length) { found(key, i + 1 - length); });
  }
}

}  // namespace quillet
