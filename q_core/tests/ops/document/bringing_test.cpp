/*
 * Runs rename_tokens_to_conversation on benches built in memory, with fixed namings and no store
 * or vault. It follows a token through the places that hold it, and checks what the rename drops,
 * what it counts and that a second run under the same naming is idle.
 */
#include "ops/document/bringing.h"

#include "support/bench_builder.h"
#include "support/fixed_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

using testing::fixed_naming;

TEST(RenameTokensToConversation, EveryPlaceThatHoldsATokenTakesItsNewText) {
  Bench bench = testing::bench_with_text("Anna schreibt an Berg", "Was will Anna?");
  const std::string anna = testing::protect_text(bench, "Anna");
  const std::string berg = testing::protect_text(bench, "Berg");
  ASSERT_EQ(testing::protect_request(bench, "Anna"), anna);
  bench.reveals[berg] = TokenReveal{};
  bench.payloads[1] = Payload{};
  const std::uint32_t revision = bench.revision;

  EXPECT_EQ(rename_tokens_to_conversation(bench, fixed_naming(0x22)), 2u);
  ASSERT_EQ(bench.tokens.size(), 2u);
  // The table is ordered by token text, so which name comes first depends on the new tokens; the
  // entry is therefore picked by its value.
  const auto anna_now = bench.tokens.begin()->second.value == "Anna" ? bench.tokens.begin()->first
                                                                      : std::next(bench.tokens.begin())->first;
  EXPECT_NE(anna_now, anna);
  EXPECT_EQ(bench.protections.at(0).token, anna_now);
  EXPECT_EQ(bench.request_protections.at(0).token, anna_now);
  EXPECT_EQ(bench.request_tokens, std::vector<std::string>{anna_now});
  EXPECT_EQ(bench.safe_request, "Was will " + anna_now + "?");
  // The reveal follows Berg to the new token: the old key is gone, yet one entry remains.
  EXPECT_FALSE(bench.reveals.contains(berg));
  EXPECT_EQ(bench.reveals.size(), 1u);
  EXPECT_TRUE(bench.payloads.empty());
  // One step for the whole rename, although two tokens changed.
  EXPECT_EQ(bench.revision, revision + 1);

  // In the conversation's naming already: nothing moves and nothing is dropped.
  bench.payloads[2] = Payload{};
  EXPECT_EQ(rename_tokens_to_conversation(bench, fixed_naming(0x22)), 0u);
  EXPECT_EQ(bench.payloads.size(), 1u);
  EXPECT_EQ(bench.revision, revision + 1);
}

TEST(RenameTokensToConversation, TheAnswerPageTokenIsNoName) {
  Bench bench = testing::bench_with_text("Kein Name");
  const std::string page = testing::protect_text(bench, "Name", Kind::Custom);
  // Leaves answer_page_token as the one place still using the token, so the 0 below shows that it
  // is renamed without being counted.
  bench.protections.clear();
  bench.answer_page_token = page;
  EXPECT_EQ(rename_tokens_to_conversation(bench, fixed_naming(0x33)), 0u);
  ASSERT_TRUE(bench.answer_page_token.has_value());
  EXPECT_NE(*bench.answer_page_token, page);
  EXPECT_TRUE(bench.tokens.contains(*bench.answer_page_token));
}

}  // namespace
}  // namespace quillet
