// Counting many spellings in one long text at once. Searching the text once
// per spelling costs the text's length for every spelling, which for tens of
// thousands of spellings in a long document is minutes; this walks the text
// once with an Aho-Corasick automaton of all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class PatternCounts {
public:
  // Byte patterns; an empty one never matches. Repeats are allowed.
  explicit PatternCounts(std::span<const std::string> patterns);

  // For each pattern, in the order given, the number of its matches in `text`
  // counted as a plain search counts them: byte for byte, without overlap
  // (after a match the search goes on at its end), and only those for which
  // `counts(start, end)` holds.
  std::vector<std::size_t> count(std::string_view text,
                                 const std::function<bool(std::size_t, std::size_t)>& counts) const;

private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct Node {
    std::uint32_t fail = 0;
    std::uint32_t output = kNone;     // the distinct pattern that ends here
    std::uint32_t next_output = kNone;  // the nearest node down the fail chain with an output
    std::uint32_t edges_begin = 0;    // into edges_, sorted by byte
    std::uint32_t edges_end = 0;
  };

  std::uint32_t child(std::uint32_t node, unsigned char byte) const;

  std::vector<Node> nodes_;
  // The byte of each edge; nodes are made breadth first, one per edge, so
  // edge e leads to node e + 1.
  std::vector<unsigned char> edges_;
  std::vector<std::uint32_t> root_;            // 256 transitions of the root
  std::vector<std::size_t> lengths_;           // by distinct pattern
  std::vector<std::uint32_t> distinct_of_;     // by given pattern; kNone for an empty one
};

}  // namespace quillet
