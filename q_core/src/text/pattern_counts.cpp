#include "text/pattern_counts.h"

#include <algorithm>

namespace quillet {

PatternCounts::PatternCounts(std::span<const std::string> patterns) {
  // The distinct patterns in byte order: every trie node is then a run of
  // them sharing a prefix, and its children are the sub-runs by next byte.
  std::vector<std::uint32_t> order;
  order.reserve(patterns.size());
  for (std::uint32_t i = 0; i < patterns.size(); ++i) {
    if (!patterns[i].empty()) order.push_back(i);
  }
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return patterns[a] < patterns[b]; });
  distinct_of_.assign(patterns.size(), kNone);
  std::vector<std::string_view> sorted;
  std::size_t bytes = 0;
  for (const std::uint32_t i : order) {
    if (sorted.empty() || sorted.back() != patterns[i]) {
      sorted.push_back(patterns[i]);
      lengths_.push_back(patterns[i].size());
      bytes += patterns[i].size();
    }
    distinct_of_[i] = static_cast<std::uint32_t>(sorted.size() - 1);
  }

  // The trie breadth first, so each node's edges are one range sorted by
  // byte and every node comes after its parent and all shallower nodes.
  // Reserved whole, as a trie has at most one node per pattern byte: growing
  // by copies costs more than the building on a table of tens of thousands.
  struct Run {
    std::uint32_t begin, end, depth;
  };
  std::vector<Run> runs;
  runs.reserve(bytes + 1);
  nodes_.reserve(bytes + 1);
  edges_.reserve(bytes);
  runs.push_back({0, static_cast<std::uint32_t>(sorted.size()), 0});
  nodes_.emplace_back();
  for (std::uint32_t node = 0; node < nodes_.size(); ++node) {
    auto [begin, end, depth] = runs[node];
    // Sorted first in its run, the pattern that is the whole prefix ends here.
    if (begin < end && sorted[begin].size() == depth) nodes_[node].output = begin++;
    nodes_[node].edges_begin = static_cast<std::uint32_t>(edges_.size());
    while (begin < end) {
      const char byte = sorted[begin][depth];
      std::uint32_t next = begin + 1;
      while (next < end && sorted[next][depth] == byte) ++next;
      edges_.push_back(static_cast<unsigned char>(byte));
      nodes_.emplace_back();
      runs.push_back({begin, next, depth + 1});
      begin = next;
    }
    nodes_[node].edges_end = static_cast<std::uint32_t>(edges_.size());
  }
  root_.assign(256, 0);
  for (std::uint32_t e = nodes_[0].edges_begin; e < nodes_[0].edges_end; ++e) root_[edges_[e]] = e + 1;

  // Fail links in the same order: a node's fail is the longest proper suffix
  // of its path that is also a path of the trie, and is always shallower.
  for (std::uint32_t node = 1; node < nodes_.size(); ++node) {
    for (std::uint32_t e = nodes_[node].edges_begin; e < nodes_[node].edges_end; ++e) {
      const unsigned char byte = edges_[e];
      const std::uint32_t to = e + 1;
      std::uint32_t fail = 0;
      for (std::uint32_t f = nodes_[node].fail;;) {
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
    }
  }
}

std::uint32_t PatternCounts::child(std::uint32_t node, unsigned char byte) const {
  if (node == 0) return root_[byte] != 0 ? root_[byte] : kNone;
  const Node& n = nodes_[node];
  const auto begin = edges_.begin() + n.edges_begin;
  const auto end = edges_.begin() + n.edges_end;
  const auto it = std::lower_bound(begin, end, byte);
  return it != end && *it == byte ? static_cast<std::uint32_t>(it - edges_.begin()) + 1 : kNone;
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
