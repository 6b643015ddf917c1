#include "text/key_automaton.h"

#include "text/byte_order.h"

#include <algorithm>

namespace quillet {

KeyAutomaton::KeyAutomaton(std::span<const std::string> keys) {
  // The distinct keys in byte order: every trie node is then a run of them
  // sharing a prefix, and its children are the sub-runs by next byte. Of
  // equal keys the first given leads.
  const std::vector<std::string_view> views(keys.begin(), keys.end());
  const std::vector<ByteOrdered> order = in_byte_order(views);
  found_as_.assign(keys.size(), kNone);
  length_.assign(keys.size(), 0);
  std::vector<std::uint32_t> index_of;  // by distinct key
  std::size_t bytes = 0;
  const ByteOrdered* before = nullptr;  // the last key placed
  for (const ByteOrdered& at : order) {
    const auto i = static_cast<std::uint32_t>(at.index);
    if (keys[i].empty()) continue;
    const bool may_repeat = before && before->high == at.high && before->low == at.low;
    if (!may_repeat || keys[index_of.back()] != keys[i]) {
      index_of.push_back(i);
      length_[i] = static_cast<std::uint32_t>(keys[i].size());
      bytes += keys[i].size();
    }
    found_as_[i] = index_of.back();
    before = &at;
  }
  // The distinct keys side by side in their order: the walk below reads
  // every key once per depth, and a hundred thousand keys spread over the
  // heap made each of those reads a miss of the cache.
  std::string pool;
  pool.reserve(bytes);
  std::vector<std::string_view> sorted;
  sorted.reserve(index_of.size());
  for (const std::uint32_t i : index_of) pool += keys[i];
  for (std::size_t at = 0; const std::uint32_t i : index_of) {
    sorted.emplace_back(pool.data() + at, keys[i].size());
    at += keys[i].size();
  }

  // The trie breadth first, so each node's edges are one range sorted by
  // byte and every node comes after its parent and all shallower nodes.
  // Reserved whole, as a trie has at most one node per key byte: growing by
  // copies costs more than the building on a table of tens of thousands.
  // The nodes of one depth are consecutive; only their runs of keys are
  // kept, at most one per key, never one per node of the whole trie.
  struct Run {
    std::uint32_t begin, end;
  };
  std::vector<Run> level{{0, static_cast<std::uint32_t>(sorted.size())}};
  std::vector<Run> deeper;
  nodes_.reserve(bytes + 2);
  edges_.reserve(bytes);
  nodes_.emplace_back();
  for (std::uint32_t depth = 0, first = 0; !level.empty(); ++depth) {
    deeper.clear();
    for (std::uint32_t j = 0; j < level.size(); ++j) {
      const std::uint32_t node = first + j;
      auto [begin, end] = level[j];
      // Sorted first in its run, the key that is the whole prefix ends here.
      if (begin < end && sorted[begin].size() == depth) nodes_[node].key = index_of[begin++];
      nodes_[node].edges_begin = static_cast<std::uint32_t>(edges_.size());
      while (begin < end) {
        const char byte = sorted[begin][depth];
        std::uint32_t next = begin + 1;
        while (next < end && sorted[next][depth] == byte) ++next;
        edges_.push_back(static_cast<unsigned char>(byte));
        nodes_.emplace_back();
        deeper.push_back({begin, next});
        begin = next;
      }
    }
    first += static_cast<std::uint32_t>(level.size());
    level.swap(deeper);
  }
  const auto stop = static_cast<std::uint32_t>(nodes_.size());
  nodes_.emplace_back().edges_begin = static_cast<std::uint32_t>(edges_.size());
  root_.fill(kNone);
  for (std::uint32_t e = nodes_[0].edges_begin; e < nodes_[1].edges_begin; ++e) root_[edges_[e]] = e + 1;

  // Fail links in the same order: a node's fail is where the longest proper
  // suffix of its path leads, which is shallower and so already linked.
  for (std::uint32_t node = 0; node < stop; ++node) {
    for (std::uint32_t e = nodes_[node].edges_begin; e < nodes_[node + 1].edges_begin; ++e) {
      const std::uint32_t to = e + 1;
      const std::uint32_t fail = node == kStart ? kStart : step(nodes_[node].fail, edges_[e]);
      nodes_[to].fail = fail;
      const Node& via = nodes_[fail];
      nodes_[to].next_end = via.key != kNone ? fail : via.next_end;
    }
  }
}

}  // namespace quillet
