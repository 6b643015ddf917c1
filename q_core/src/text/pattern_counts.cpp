#include "text/pattern_counts.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace quillet {

namespace {

std::uint64_t edge_key(std::uint32_t node, unsigned char byte) { return (std::uint64_t{node} << 8) | byte; }

}  // namespace

PatternCounts::PatternCounts(std::span<const std::string> patterns) {
  // The trie, with its edges in a hash table while it grows.
  std::unordered_map<std::uint64_t, std::uint32_t> trie;
  std::unordered_map<std::string_view, std::uint32_t> distinct;
  nodes_.emplace_back();
  distinct_of_.reserve(patterns.size());
  for (const std::string& pattern : patterns) {
    if (pattern.empty()) {
      distinct_of_.push_back(kNone);
      continue;
    }
    const auto [seen, added] = distinct.try_emplace(pattern, static_cast<std::uint32_t>(lengths_.size()));
    distinct_of_.push_back(seen->second);
    if (!added) continue;
    lengths_.push_back(pattern.size());
    std::uint32_t node = 0;
    for (const char c : pattern) {
      const auto [edge, grown] =
          trie.try_emplace(edge_key(node, static_cast<unsigned char>(c)), static_cast<std::uint32_t>(nodes_.size()));
      if (grown) nodes_.emplace_back();
      node = edge->second;
    }
    nodes_[node].output = seen->second;
  }

  // Edges sorted by node, then byte, so each node's edges are one range.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted(trie.begin(), trie.end());
  trie.clear();
  std::sort(sorted.begin(), sorted.end());
  edges_.reserve(sorted.size());
  for (const auto& [key, to] : sorted) {
    const auto from = static_cast<std::uint32_t>(key >> 8);
    if (nodes_[from].edges_begin == nodes_[from].edges_end) nodes_[from].edges_begin = static_cast<std::uint32_t>(edges_.size());
    edges_.push_back({static_cast<unsigned char>(key & 0xFF), to});
    nodes_[from].edges_end = static_cast<std::uint32_t>(edges_.size());
  }
  root_.assign(256, 0);
  for (std::uint32_t e = nodes_[0].edges_begin; e < nodes_[0].edges_end; ++e) root_[edges_[e].byte] = edges_[e].to;

  // Fail links breadth first: a node's fail is the longest proper suffix of
  // its path that is also a path of the trie.
  std::deque<std::uint32_t> queue;
  for (std::uint32_t e = nodes_[0].edges_begin; e < nodes_[0].edges_end; ++e) queue.push_back(edges_[e].to);
  while (!queue.empty()) {
    const std::uint32_t node = queue.front();
    queue.pop_front();
    for (std::uint32_t e = nodes_[node].edges_begin; e < nodes_[node].edges_end; ++e) {
      const auto [byte, to] = edges_[e];
      std::uint32_t fail = 0;
      for (std::uint32_t f = nodes_[node].fail; node != 0;) {
        if (const std::uint32_t t = child(f, byte); t != kNone) {
          fail = t;
          break;
        }
        if (f == 0) break;
        f = nodes_[f].fail;
      }
      nodes_[to].fail = fail;
      const Node& via = nodes_[fail];
      nodes_[to].next_output = via.output != kNone ? fail : via.next_output;
      queue.push_back(to);
    }
  }
}

std::uint32_t PatternCounts::child(std::uint32_t node, unsigned char byte) const {
  if (node == 0) return root_[byte] != 0 ? root_[byte] : kNone;
  const Node& n = nodes_[node];
  const auto begin = edges_.begin() + n.edges_begin;
  const auto end = edges_.begin() + n.edges_end;
  const auto it = std::lower_bound(begin, end, byte, [](const Edge& e, unsigned char b) { return e.byte < b; });
  return it != end && it->byte == byte ? it->to : kNone;
}

std::vector<std::size_t> PatternCounts::count(
    std::string_view text, const std::function<bool(std::size_t, std::size_t)>& counts) const {
  std::vector<std::size_t> found(lengths_.size(), 0);
  // Where each pattern's search goes on: a match that starts before it
  // overlaps the last one taken.
  std::vector<std::size_t> resume(lengths_.size(), 0);
  std::uint32_t state = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t next = child(state, byte);
    while (next == kNone && state != 0) {
      state = nodes_[state].fail;
      next = child(state, byte);
    }
    state = next == kNone ? 0 : next;
    const std::size_t end = i + 1;
    for (std::uint32_t o = nodes_[state].output != kNone ? state : nodes_[state].next_output; o != kNone;
         o = nodes_[o].next_output) {
      const std::uint32_t p = nodes_[o].output;
      const std::size_t start = end - lengths_[p];
      if (start < resume[p]) continue;
      resume[p] = end;
      if (counts(start, end)) ++found[p];
    }
  }
  std::vector<std::size_t> out;
  out.reserve(distinct_of_.size());
  for (const std::uint32_t d : distinct_of_) out.push_back(d == kNone ? 0 : found[d]);
  return out;
}

}  // namespace quillet
