#include "text/disjoint_spans.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

namespace quillet {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// Strict overlap by its definition: a span and the range share more than an
// edge, and an empty range lies strictly inside a span.
bool overlaps_by_definition(const Spans& spans, std::size_t start, std::size_t end) {
  for (const auto& [s, e] : spans)
    if (s < end && start < e) return true;
  return false;
}

TEST(DisjointSpans, OverlapIsStrictAndAnEmptyRangeOverlapsOnlyAroundIt) {
  struct Case {
    const char* name;
    Spans spans;
    std::size_t start, end;
    bool overlaps;
  };
  const Case cases[] = {
      {"nothing held", {}, 3, 9, false},
      {"meets at the end", {{5, 10}}, 10, 12, false},
      {"meets at the start", {{5, 10}}, 1, 5, false},
      {"one byte in", {{5, 10}}, 9, 12, true},
      {"holds the span", {{5, 10}}, 0, 20, true},
      {"inside the span", {{5, 10}}, 6, 7, true},
      {"between two spans", {{0, 4}, {8, 12}}, 4, 8, false},
      {"empty inside", {{5, 10}}, 7, 7, true},
      {"empty at a start", {{5, 10}}, 5, 5, false},
      {"empty at an end", {{5, 10}}, 10, 10, false},
      {"empty where two spans meet", {{0, 5}, {5, 10}}, 5, 5, false},
      {"across a word of the map", {{60, 70}}, 63, 64, true},
      {"past everything held", {{60, 70}}, 500, 600, false},
      {"a long span", {{10, 300}}, 250, 251, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisjointSpans spans;
    for (const auto& [s, e] : c.spans) spans.add(s, e);
    EXPECT_EQ(spans.overlaps(c.start, c.end), c.overlaps);
  }
}

// A few spans are held as a list, more as maps of the offsets; both must
// agree with the definition, and so must the step from one to the other.
TEST(DisjointSpans, AgreesWithTheDefinitionOnRandomSpans) {
  struct Shape {
    std::size_t tries, within, longest;
  };
  std::mt19937 random(86);
  for (const Shape shape : {Shape{40, 400, 90}, Shape{120, 400, 6}}) {
    for (int round = 0; round < 50; ++round) {
      DisjointSpans spans;
      Spans held;
      for (std::size_t i = 0; i < shape.tries; ++i) {
        const std::size_t start = random() % shape.within, end = start + 1 + random() % shape.longest;
        if (overlaps_by_definition(held, start, end)) continue;
        spans.add(start, end);
        held.emplace_back(start, end);
      }
      for (std::size_t start = 0; start < 520; start += 3) {
        for (const std::size_t length : {0u, 1u, 7u, 64u}) {
          // For an empty range the definition is strict containment of its position.
          const bool expected = overlaps_by_definition(held, start, start + length);
          ASSERT_EQ(spans.overlaps(start, start + length), expected) << start << "+" << length;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillet
