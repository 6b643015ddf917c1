#include "text/pattern_counts.h"

namespace quillet {

PatternCounts::PatternCounts(std::span<const std::string> patterns)
    : automaton_(patterns), patterns_(patterns.size()) {}

std::vector<std::size_t> PatternCounts::count(
    std::string_view text, const std::function<bool(std::size_t, std::size_t)>& counts) const {
  // By the index a pattern is found under: its count, and where its search
  // goes on (a match that starts before that overlaps the last one taken).
  std::vector<std::size_t> found(patterns_, 0);
  std::vector<std::size_t> resume(patterns_, 0);
  KeyAutomaton::State state = KeyAutomaton::kStart;
  for (std::size_t i = 0; i < text.size(); ++i) {
    state = automaton_.step(state, static_cast<unsigned char>(text[i]));
    const std::size_t end = i + 1;
    automaton_.each_key_ending(state, [&](std::size_t p, std::size_t length) {
      const std::size_t start = end - length;
      if (start < resume[p]) return;
      resume[p] = end;
      if (counts(start, end)) ++found[p];
    });
  }
  std::vector<std::size_t> out;
  out.reserve(patterns_);
  for (std::size_t p = 0; p < patterns_; ++p) {
    const std::uint32_t as = automaton_.found_as(p);
    out.push_back(as == KeyAutomaton::kNone ? 0 : found[as]);
  }
  return out;
}

}  // namespace quillet
