/*
 * Checks that wiping clears memory, that the secret containers keep their contents while growing,
 * and that the checked arithmetic reports or clamps an overflow instead of wrapping.
 */
#include "platform/secret_bytes.h"
#include "platform/checked_math.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace quillet {
namespace {

TEST(SecretBytes, WipeZeroesTheWholeBlock) {
  std::byte* block = WipingAllocator<std::byte>{}.allocate(32);
  std::memset(block, 0xA5, 32);
  wipe_memory(block, 32);
  // Read before deallocate(), after which the block may not be touched.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(block[i], std::byte{0});
  WipingAllocator<std::byte>{}.deallocate(block, 32);
}

TEST(SecretBytes, GrowsAndKeepsContents) {
  SecretBytes key;
  for (int i = 0; i < 1000; ++i) key.push_back(static_cast<std::byte>(i));
  ASSERT_EQ(key.size(), 1000u);
  // 999 & 0xFF is 231, the byte the cast in the loop kept.
  EXPECT_EQ(key[999], static_cast<std::byte>(999 & 0xFF));
  SecretText pass("correct horse");
  EXPECT_EQ(pass.view(), "correct horse");
  EXPECT_EQ(pass.size(), 13u);
}

TEST(CheckedMath, RefusesOverflowAndSaturates) {
  constexpr auto max32 = std::numeric_limits<std::uint32_t>::max();
  EXPECT_EQ(checked_add<std::uint32_t>(1, 2), 3u);
  EXPECT_FALSE(checked_add<std::uint32_t>(max32, 1).has_value());
  // The product is 2^80, beyond 64 bits.
  EXPECT_FALSE(checked_mul<std::uint64_t>(1ull << 40, 1ull << 40).has_value());
  EXPECT_EQ(saturating_add<std::uint32_t>(max32 - 1, 5), max32);
  EXPECT_EQ(saturating_add<std::uint32_t>(1, 1), 2u);
}

}  // namespace
}  // namespace quillet
