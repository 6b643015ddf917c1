/*
 * Checks the time-limited showing of protected values, both by token in an open document and by
 * entry in the vault. A reveal starts a countdown whose length comes from the settings; later
 * reads report the time left, and nothing once it has run out. Hiding, window events and a vault
 * lock end reveals early. The tests move the store's clock themselves, which is why they can
 * expect exact milliseconds.
 */
#include "ops/document/reveals.h"

#include "support/bench_builder.h"
#include "support/test_store.h"
#include "ops/taught/entities.h"
#include "ops/taught/vault_lifecycle.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testing::TestStore;

// An open document with "Anna" protected; its number and the token.
std::pair<std::uint32_t, std::string> document_with_token(TestStore& t, std::uint32_t number = 1) {
  auto bench = testing::bench_with_text("Anna wrote.");
  bench.number = number;
  // The value has to be protected before the bench is moved into the store below. The document is
  // placed there directly under the chosen number, without open_session.
  std::string token = testing::protect_text(bench, "Anna");
  t.step([&](Store& s) { s.open_documents.insert_or_assign(number, std::move(bench)); });
  return {number, token};
}

std::vector<RevealedToken> listed(TestStore& t, std::uint32_t session) {
  auto tokens = revealed_tokens(session, t.slot);
  EXPECT_TRUE(tokens.has_value());
  // A failed call is reported above and then reads as an empty list, so a test that expects no
  // reveals still fails.
  return tokens.value_or(std::vector<RevealedToken>{});
}

TEST(RemainingMs, RoundsDownAndSaturates) {
  const std::chrono::steady_clock::time_point now{};
  // 1999 microseconds hold one whole millisecond. The 60 days further down are 5184000000 ms, more
  // than 32 bits hold, so the result stops at 4294967295; 4294967 seconds still fit, and one
  // second more does not.
  EXPECT_EQ(remaining_ms(now + 1999us, now), 1u);
  EXPECT_EQ(remaining_ms(now + 999us, now), 0u);
  EXPECT_EQ(remaining_ms(now - 1ms, now), 0u);
  EXPECT_EQ(remaining_ms(now + std::chrono::hours(24 * 60), now), 4294967295u);
  EXPECT_EQ(reveal_ms_of_seconds(20), 20000u);
  EXPECT_EQ(reveal_ms_of_seconds(4294967), 4294967000u);
  EXPECT_EQ(reveal_ms_of_seconds(4294968), 4294967295u);
}

TEST(Reveal, LastsTheRevealTimeAndThenIsGone) {
  TestStore t;
  t.create_vault();
  auto [session, token] = document_with_token(t);
  auto shown = reveal(session, token, t.slot);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(*shown, (RevealedValue{token, "Anna", {}, 20000}));

  t.clock.advance(1500us);
  // 20000 ms less 1.5 leaves 19998.5, rounded down.
  EXPECT_EQ(listed(t, session), (std::vector<RevealedToken>{{token, 19998}}));
  t.clock.advance(20s);
  EXPECT_TRUE(listed(t, session).empty());
  // The entry is gone from the document itself, not just left out of the listing.
  EXPECT_TRUE(t.step([&](Store& s) { return s.open_documents.at(session).reveals.empty(); }));
}

TEST(Reveal, ALockOfTheVaultVoidsEarlierReveals) {
  struct Case {
    const char* name;
    void (*lock)(TestStore&);
  };
  const Case cases[] = {
      {"vault_lock", [](TestStore& t) { vault_lock(t.slot); }},
      {"auto-lock", [](TestStore& t) { t.clock.advance(16min); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    // A reveal time the auto-lock can overtake.
    t.teach([](VaultModel& m) { m.settings.reveal_seconds = 3600; });
    auto [session, token] = document_with_token(t);
    ASSERT_TRUE(reveal(session, token, t.slot).has_value());
    // After the 16 minutes of the second case the reveal would still have 44 of its 60 minutes
    // left, so only the lock can explain an empty list.
    c.lock(t);
    EXPECT_TRUE(listed(t, session).empty());
    // A reveal made after the lock counts again.
    ASSERT_TRUE(reveal(session, token, t.slot).has_value());
    // Nothing has unlocked the vault in between, so showing a document's token does not need an
    // open vault.
    EXPECT_EQ(listed(t, session).size(), 1u);
  }
}

TEST(Reveal, WorksWithoutAVaultOnThisRunsTime) {
  TestStore t;
  t.step([](Store& s) { s.run_vault_settings.reveal_seconds = 7; });
  auto [session, token] = document_with_token(t);
  auto shown = reveal(session, token, t.slot);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->remaining_ms, 7000u);
  EXPECT_EQ(listed(t, session).size(), 1u);
}

TEST(Reveal, TheSameTokenTwiceKeepsTheLaterEnd) {
  TestStore t;
  auto [session, token] = document_with_token(t);
  ASSERT_TRUE(reveal(session, token, t.slot).has_value());
  t.clock.advance(5s);
  ASSERT_TRUE(reveal(session, token, t.slot).has_value());
  // The second reveal, made at 5 s, ends at 25 s. Keeping the first end would show 15000, and a
  // second entry would make the list longer.
  EXPECT_EQ(listed(t, session), (std::vector<RevealedToken>{{token, 20000}}));
}

TEST(Reveal, RefusesUnknownDocumentsAndTokens) {
  TestStore t;
  auto [session, token] = document_with_token(t);
  struct Case {
    const char* name;
    std::uint32_t session;
    std::string token;
    ApiError error;
  };
  // The second case passes the value in place of its token, which must not work as a key.
  const Case cases[] = {
      {"no such document", 9, token, api_error::InvalidSession{}},
      {"no token of the document", session, "Anna", api_error::UnknownToken{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reveal(c.session, c.token, t.slot).error(), c.error);
    EXPECT_EQ(hide(c.session, c.token, t.slot).error(), c.error);
  }
  EXPECT_EQ(revealed_tokens(9, t.slot).error(), ApiError{api_error::InvalidSession{}});
  // A token that is not revealed hides without complaint.
  EXPECT_TRUE(hide(session, token, t.slot).has_value());
}

TEST(Reveal, HideEndsOneRevealAndHideAllEndsThemInEveryDocument) {
  TestStore t;
  auto [first, first_token] = document_with_token(t, 1);
  auto [second, second_token] = document_with_token(t, 2);
  ASSERT_TRUE(reveal(first, first_token, t.slot).has_value());
  ASSERT_TRUE(hide(first, first_token, t.slot).has_value());
  EXPECT_TRUE(listed(t, first).empty());

  void (*events[])(StoreSlot&) = {hide_all_reveals, window_hidden, window_focus_lost};
  for (auto event : events) {
    // Revealed afresh in each round, as the event before has ended both.
    ASSERT_TRUE(reveal(first, first_token, t.slot).has_value());
    ASSERT_TRUE(reveal(second, second_token, t.slot).has_value());
    event(t.slot);
    EXPECT_TRUE(listed(t, first).empty());
    EXPECT_TRUE(listed(t, second).empty());
  }
}

TEST(RevealValue, ShowsTheVaultValueUntilHidden) {
  TestStore t;
  // The error is VaultLocked even though no vault has been created yet.
  EXPECT_EQ(reveal_value(1, 1, t.slot).error(), ApiError{api_error::VaultLocked{}});
  EXPECT_EQ(reveal_state(t.slot), RevealState{});
  t.create_vault();
  auto identity = create_entity(EntityKind::Person, "Anna", std::nullopt, t.slot);
  ASSERT_TRUE(identity.has_value());
  auto value = set_value(*identity, std::nullopt, Kind::Person, "Anna Berg", Policy::Always, t.slot);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(reveal_value(*identity, *value + 1, t.slot).error(), ApiError{api_error::UnknownToken{}});

  auto shown = reveal_value(*identity, *value, t.slot);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->value, "Anna Berg");
  EXPECT_EQ(shown->remaining_ms, 20000u);
  t.clock.advance(5s);
  EXPECT_EQ(reveal_state(t.slot), (RevealState{*identity, *value, 15000}));
  hide_value(t.slot);
  EXPECT_EQ(reveal_state(t.slot), RevealState{});

  ASSERT_TRUE(reveal_value(*identity, *value, t.slot).has_value());
  // The call that clears the documents' reveals also ends that of the vault value.
  hide_all_reveals(t.slot);
  EXPECT_EQ(reveal_state(t.slot), RevealState{});
  ASSERT_TRUE(reveal_value(*identity, *value, t.slot).has_value());
  // Advancing by exactly the full time is enough: with zero left the value no longer counts as
  // shown.
  t.clock.advance(20s);
  EXPECT_EQ(reveal_state(t.slot), RevealState{});
}

}  // namespace
}  // namespace quillet
