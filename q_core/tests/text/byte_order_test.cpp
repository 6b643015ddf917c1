#include "text/byte_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillet {
namespace {

// Whatever the keys share, wherever they differ (inside the sixteen bytes
// held, past them, in length alone, in bytes past ASCII), the order is the
// keys' own; equal keys stay in the order given.
TEST(ByteOrder, PutsKeysInTheirOwnOrder) {
  const std::string shared(24, 'a');
  struct Case {
    const char* name;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"none", {}},
      {"one", {"only"}},
      {"differing early", {"b", "a", "c", "ab", ""}},
      {"sharing a long start", {shared + "z", shared + "y", shared, shared + "\xFF", shared.substr(0, 17) + "b"}},
      {"alike for sixteen bytes past the shared start",
       {"__Q_" + std::string(16, 'x') + "2", "__Q_" + std::string(16, 'x') + "1", "__Q_" + std::string(16, 'x')}},
      {"a zero byte against a shorter key", {std::string("ab\0", 3), "ab", std::string("ab\0\0", 4)}},
      {"bytes past ASCII", {"a\xC3\xA4", "a\x7F", "az"}},
      {"equal keys", {"same", "other", "same", "same"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string_view> views(c.keys.begin(), c.keys.end());
    const std::vector<ByteOrdered> order = in_byte_order(views);
    std::vector<std::size_t> expected(c.keys.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::size_t a, std::size_t b) { return c.keys[a] < c.keys[b]; });
    std::vector<std::size_t> got;
    for (const ByteOrdered& o : order) got.push_back(o.index);
    EXPECT_EQ(got, expected);
    for (std::size_t k = 1; k < order.size(); ++k) {
      const bool held_alike = order[k - 1].high == order[k].high && order[k - 1].low == order[k].low;
      if (c.keys[order[k - 1].index] != c.keys[order[k].index]) continue;
      EXPECT_TRUE(held_alike) << "equal keys told apart";
    }
  }
}

}  // namespace
}  // namespace quillet
