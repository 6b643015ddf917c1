/*
 * Checks the counts PatternCounts gives against a slow search that is easy to follow. A set of
 * patterns goes in at construction, and count walks one text and returns a number for each
 * pattern, in the order given. The caller's predicate gets each match's start and end and decides
 * whether it counts. Fixed cases pin the edge rules, and random texts then compare both searches
 * under a predicate that refuses some matches.
 */
#include "text/pattern_counts.h"

#include <gtest/gtest.h>

#include <random>

namespace quillet {
namespace {

// The plain search the counts must equal: one pass per pattern, going on
// after each match's end.
std::size_t plain_count(std::string_view text, std::string_view pattern,
                        const std::function<bool(std::size_t, std::size_t)>& counts) {
  // An empty pattern would be found at the same offset forever, since the step past a match is the
  // pattern's own length.
  if (pattern.empty()) return 0;
  std::size_t n = 0;
  for (std::size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, at + pattern.size())) {
    if (counts(at, at + pattern.size())) ++n;
  }
  return n;
}

const auto kAll = [](std::size_t, std::size_t) { return true; };

TEST(PatternCounts, CountsEachPatternAsAPlainSearchWould) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> patterns;
    std::vector<std::size_t> counts;
  };
  // In "aaaaa" the pattern "aa" matches at 0 and 2, and the search going on from 4 finds no more,
  // hence 2.
  const Case cases[] = {
      {"matches do not overlap", "aaaaa", {"aa", "a"}, {2, 5}},
      {"a pattern inside another", "Annabelle and Anna", {"Anna", "nna", "Annabelle"}, {2, 2, 1}},
      {"repeats and empty patterns", "x Anna x", {"Anna", "", "Anna"}, {1, 0, 1}},
      {"suffix patterns found through fail links", "abcd bcd cd", {"abcd", "bcd", "cd", "d"}, {1, 2, 3, 3}},
      {"bytes of several characters", "Jörg Jörgen", {"Jörg", "örg", "g"}, {2, 2, 2}},
      {"nothing", "", {"a"}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PatternCounts(c.patterns).count(c.text, kAll), c.counts);
  }
}

TEST(PatternCounts, LeavesOutTheMatchesTheCallerRejects) {
  const std::vector<std::string> patterns{"Anna"};
  // The rejected first match still ends the search there: the overlapping
  // "nnaAnna" reading is never taken.
  const auto counts = PatternCounts(patterns).count("AnnaAnna Anna", [](std::size_t start, std::size_t) {
    // Matches start at 0, 4 and 9; only the one at 0 is refused, which leaves 2.
    return start != 0;
  });
  EXPECT_EQ(counts, std::vector<std::size_t>{2});
}

TEST(PatternCounts, RandomTextsCountAsThePlainSearch) {
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 rng(19);
  const std::string alphabet = "abc ";
  const auto random_text = [&](std::size_t max) {
    // The length may be 0, so empty patterns turn up here too, as do repeated ones.
    std::string s(rng() % (max + 1), ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_text(200);
    std::vector<std::string> patterns;
    for (int i = 0; i < 12; ++i) patterns.push_back(random_text(5));
    const std::size_t cut = rng() % 40;
    const auto counts = [&](std::size_t start, std::size_t end) { return (start + end) % 40 != cut; };
    const auto got = PatternCounts(patterns).count(text, counts);
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      SCOPED_TRACE(text + " | " + patterns[i]);
      EXPECT_EQ(got[i], plain_count(text, patterns[i], counts));
    }
  }
}

}  // namespace
}  // namespace quillet
