/*
 * Pins the clamp that turns a size_t into a 32-bit count: sizes up to 0xFFFFFFFF pass unchanged,
 * while 0x100000000, which a plain cast would turn into 0, gives 0xFFFFFFFF.
 */
#include "platform/checked_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace quillet {
namespace {

TEST(CheckedMath, SaturatedCountStopsAtTheLargestCounter) {
  struct Case {
    const char* name;
    std::size_t size;
    std::uint32_t count;
  };
  const Case cases[] = {
      {"zero", 0, 0},
      {"largest counter", 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"one beyond", std::size_t{0xFFFFFFFFu} + 1, 0xFFFFFFFFu},
      {"largest size", std::numeric_limits<std::size_t>::max(), 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(saturated_count(c.size), c.count);
  }
}

}  // namespace
}  // namespace quillet
