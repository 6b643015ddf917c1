// A growing set of byte spans no two of which overlap, asked whether a range
// overlaps one of them. Overlap is strict: spans that merely meet do not, and
// an empty range overlaps a span that strictly contains its position.
#pragma once

#include <cstddef>
#include <iterator>
#include <map>

namespace quillet {

class DisjointSpans {
public:
  // The caller adds only spans that are not empty and overlap none held.
  void add(std::size_t start, std::size_t end) { spans_.emplace(start, end); }

  bool overlaps(std::size_t start, std::size_t end) const {
    // Spans that never overlap have their ends in the order of their starts:
    // only the last one starting before `end` can reach past `start`.
    const auto after = spans_.lower_bound(end);
    return after != spans_.begin() && std::prev(after)->second > start;
  }

private:
  std::map<std::size_t, std::size_t> spans_;  // start -> end
};

}  // namespace quillet
