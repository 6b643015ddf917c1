/*
 * Checks that the pool hands on its source's bytes in order whatever sizes are drawn, and how
 * often it goes to the source for them. A new pool and source serve each case, and all the bytes
 * drawn are compared at the end.
 */
#include "platform/random_source.h"

#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

// 251 distinct bytes, so a byte served twice or out of order shows.
std::vector<std::byte> counting_pattern() {
  std::vector<std::byte> pattern;
  // The second 512-byte block starts at 512 % 251 = 10, so serving the first again would show.
  for (int i = 0; i < 251; ++i) pattern.push_back(static_cast<std::byte>(i));
  return pattern;
}

TEST(PooledRandom, ServesTheSourcesBytesInOrderEachOnce) {
  struct Case {
    const char* name;
    std::vector<std::size_t> draws;  // sizes, in order
    std::size_t source_calls;
  };
  // 700 draws of 2 are 1400 bytes, hence three blocks of 512.
  const Case cases[] = {
      {"two-byte draws across three blocks", std::vector<std::size_t>(700, 2), 3},
      {"a draw that ends a block, then one into the next", {512, 1}, 2},
      {"a draw that straddles blocks", {500, 30}, 2},
      {"a draw wider than a block goes to the source whole", {1000}, 1},
      {"nothing drawn, nothing asked", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScriptedRandom source(counting_pattern());
    PooledRandom pool(source);
    std::vector<std::byte> got;
    for (const std::size_t n : c.draws) {
      std::vector<std::byte> out(n);
      pool.fill(out);
      got.insert(got.end(), out.begin(), out.end());
    }
    ASSERT_EQ(source.draws(), c.source_calls);
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<std::byte>(i % 251)) << i;
  }
}

}  // namespace
}  // namespace quillet
