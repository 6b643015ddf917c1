/*
 * Checks the act that protects a selected word at each place in the document, whatever scope is
 * asked for. The first test follows a successful act through bench and store; the second goes
 * through the refusals on one document and shows at the end that none of them left a protection or
 * raised the store's revision.
 */
#include "ops/document/protect_all_matches.h"

#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;

TEST(ProtectAllMatches, ProtectsEveryPlaceWhateverTheScope) {
  TestStore t;
  const auto n = open_text(t, "Anna wrote to ANNA and Annabel about anna.", "and Anna?");
  // Units 14 to 16 are the "AN" of "ANNA", which is widened to the whole word. The places are then
  // 0, 14 and 37; "Annabel" is another word, and the "Anna" in the request is left alone.
  const auto outcome = protect_all_matches(t.slot, n, {14, 16}, Scope::Once, Kind::Person);
  ASSERT_TRUE(outcome.has_value()) << outcome.error().describe();
  const auto& applied = std::get<protect_outcome::Applied>(*outcome);
  EXPECT_EQ(applied.places, 3u);
  const Bench b = bench_of(t, n);
  ASSERT_EQ(b.protections.size(), 3u);
  for (const auto& p : b.protections) {
    EXPECT_EQ(p.token, applied.token);
    EXPECT_EQ(p.scope, Scope::Once);
  }
  EXPECT_TRUE(b.request_protections.empty());
  EXPECT_EQ(store_revision(t.slot), 2u);
}

TEST(ProtectAllMatches, RefusalsAndTokens) {
  const std::string token = "__Q_AB12_PERSON_1A2B__";
  TestStore t;
  // The document is 13 units long; its request starts at 31.
  const auto n = open_text(t, "Anna wrote to", "Anna " + token);
  // No request-line rule here: the document's own check refuses the request.
  EXPECT_EQ(protect_all_matches(t.slot, n, {31, 35}, Scope::Conversation, Kind::Person).error(),
            bad_span("offset 31 is past the end of the text (13 units)"));
  EXPECT_EQ(protect_all_matches(t.slot, n, {5, 5}, Scope::Conversation, Kind::Person).error(),
            bad_span("empty or reversed selection (5..5)"));
  // The token starts at 31 + 5 = 36, so this selection is inside it. It too lies past the
  // document's 13 units, yet the token is the answer: tokens are looked for before the offsets are
  // checked.
  EXPECT_EQ(*protect_all_matches(t.slot, n, {37, 40}, Scope::Conversation, Kind::Person),
            ProtectOutcome(protect_outcome::StandsOnAToken{token}));
  // Scope::Always has to teach the vault, so without a vault the act is refused before anything is
  // protected.
  EXPECT_EQ(protect_all_matches(t.slot, n, {0, 4}, Scope::Always, Kind::Person).error(),
            ApiError(api_error::VaultAbsent{}));
  EXPECT_EQ(protect_all_matches(t.slot, 99, {0, 4}, Scope::Once, Kind::Person).error(), invalid_session());
  EXPECT_TRUE(bench_of(t, n).protections.empty());
  EXPECT_EQ(store_revision(t.slot), 1u);
}

}  // namespace
}  // namespace quillet
