#include "text/key_automaton.h"

#include <deque>

namespace quillet {
namespace {

std::uint64_t edge(std::uint32_t node, unsigned char byte) {
  return (static_cast<std::uint64_t>(node) << 8) | byte;
}

}  // namespace

KeyAutomaton::KeyAutomaton(const std::vector<std::string>& keys) : nodes_(1) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k].empty()) continue;
    std::uint32_t node = 0;
    for (const char c : keys[k]) {
      const auto byte = static_cast<unsigned char>(c);
      std::uint32_t next = child(node, byte);
      if (next == 0) {
        next = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(Node{0, kNone, kNone, nodes_[node].depth + 1});
        if (node == 0) {
          root_[byte] = next;
        } else {
          children_.emplace(edge(node, byte), next);
        }
      }
      node = next;
    }
    if (nodes_[node].key == kNone) nodes_[node].key = static_cast<std::uint32_t>(k);
  }
  // Fail links breadth first: a node's fail is where the longest proper
  // suffix of its path leads; its parent's is known by then.
  std::vector<std::vector<std::pair<unsigned char, std::uint32_t>>> kids(nodes_.size());
  for (unsigned b = 0; b < 256; ++b)
    if (root_[b] != 0) kids[0].emplace_back(static_cast<unsigned char>(b), root_[b]);
  for (const auto& [e, to] : children_)
    kids[static_cast<std::uint32_t>(e >> 8)].emplace_back(static_cast<unsigned char>(e & 0xFF), to);
  std::deque<std::uint32_t> queue;
  for (const auto& [byte, to] : kids[0]) queue.push_back(to);
  while (!queue.empty()) {
    const std::uint32_t node = queue.front();
    queue.pop_front();
    for (const auto& [byte, to] : kids[node]) {
      nodes_[to].fail = step(nodes_[node].fail, byte);
      const Node& fail = nodes_[nodes_[to].fail];
      nodes_[to].next_end = fail.key != kNone ? nodes_[to].fail : fail.next_end;
      queue.push_back(to);
    }
  }
}

std::uint32_t KeyAutomaton::child(std::uint32_t node, unsigned char byte) const {
  if (node == 0) return root_[byte];
  const auto it = children_.find(edge(node, byte));
  return it == children_.end() ? 0 : it->second;
}

std::uint32_t KeyAutomaton::step(std::uint32_t node, unsigned char byte) const {
  while (true) {
    if (const std::uint32_t next = child(node, byte); next != 0) return next;
    if (node == 0) return 0;
    node = nodes_[node].fail;
  }
}

}  // namespace quillet
