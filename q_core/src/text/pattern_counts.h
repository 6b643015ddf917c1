// Counting many spellings in one long text at once. Searching the text once
// per spelling costs the text's length for every spelling, which for tens of
// thousands of spellings in a long document is minutes; this walks the text
// once with the key automaton of all of them.
#pragma once

#include "text/key_automaton.h"

#include <cstddef>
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
  KeyAutomaton automaton_;
  std::size_t patterns_ = 0;
};

}  // namespace quillet
