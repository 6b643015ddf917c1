/*
 * Checks protect, which turns a selection into protections and tokens. Selections count in units
 * over one joined text: the document, an 18-unit separator, then the request. Where a selection
 * lands decides the road, as the document and the request keep separate protections and only the
 * document teaches the vault. An act ends as applied, already protected, snapped, standing on a
 * token, or as an error. The tests copy the bench and read the revisions to see what each ending
 * left behind: an applied act raises the store's revision, while a refusal or a pasted token does
 * not.
 */
#include "ops/document/protect_selection.h"

#include "ops/store.h"
#include "ops/document/selection_place.h"
#include "ops/taught/entities.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

using testing::bench_of;
using testing::open_text;
using testing::TestStore;

using protect_outcome::AlreadyProtected;
using protect_outcome::Applied;
using protect_outcome::Snapped;
using protect_outcome::StandsOnAToken;

// Returns a reference into the outcome it was given. A caller that passes a temporary must copy
// the result in the same statement, as "const Applied first = applied(protect(...))" does; a
// reference may be held only when the outcome itself is a named variable. After a failure it
// returns an empty static value, so the test can go on without reading a missing one.
const Applied& applied(const Result<ProtectOutcome>& outcome) {
  static const Applied none{};
  EXPECT_TRUE(outcome.has_value()) << outcome.error().describe();
  if (!outcome || !std::holds_alternative<Applied>(*outcome)) {
    ADD_FAILURE() << "not applied";
    return none;
  }
  return std::get<Applied>(*outcome);
}

// Needs a vault that is open, since it goes through the model. The pointer leads into that model
// and must not be used after the vault's values change. The lambda spells out its return type
// because it returns both an address and nullptr.
const VaultValue* learned_value(TestStore& t, std::string_view identity_name, std::string_view text) {
  return t.slot.run([&](Store& s) -> const VaultValue* {
    for (const auto& identity : s.vault.model()->identities)
      if (identity.name == identity_name)
        for (const auto& value : identity.values)
          if (value.text == text) return &value;
    return nullptr;
  });
}

// Counts the values over all identities, so a test can show that nothing else was taught besides
// the value it looked up.
std::size_t vault_values(TestStore& t) {
  return t.slot.run([](Store& s) {
    std::size_t n = 0;
    for (const auto& identity : s.vault.model()->identities) n += identity.values.size();
    return n;
  });
}

TEST(Protect, ConversationScopeProtectsEveryCaseUnderOneTokenThenAnswersAlreadyProtected) {
  TestStore t;
  const auto n = open_text(t, "Anna met ANNA, then anna left. Annabel stayed.");
  // The search ignores case but takes whole words: "Anna" at 0, "ANNA" at 9 and "anna" at 20
  // match, "Annabel" does not.
  const auto first = protect(t.slot, n, {0, 4}, Scope::Conversation, Kind::Person);
  const Applied& done = applied(first);
  EXPECT_EQ(done.places, 3u);
  EXPECT_EQ(store_revision(t.slot), 2u);

  const Bench b = bench_of(t, n);
  ASSERT_EQ(b.protections.size(), 3u);
  const std::size_t starts[] = {0, 9, 20};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Protection& p = b.protections[i];
    EXPECT_EQ(p.start, starts[i]);
    EXPECT_EQ(p.end, starts[i] + 4);
    EXPECT_EQ(p.token, done.token);
    EXPECT_EQ(p.reason, kSelectedByYou);
    EXPECT_EQ(p.act, 1u);
    EXPECT_TRUE(p.decided_by_you);
    EXPECT_EQ(p.scope, Scope::Conversation);
    EXPECT_EQ(p.source, Source::ByHand);
    EXPECT_EQ(p.kind, Kind::Person);
  }
  // The token's value keeps the spelling that was selected, "Anna", although it also stands for
  // the two other spellings.
  EXPECT_EQ(b.tokens.at(done.token),
            (TokenEntry{"Anna", {}, std::string(kSelectedByYou), true, Scope::Conversation, Source::ByHand,
                        Kind::Person}));
  EXPECT_EQ(b.next_act, 2u);
  EXPECT_EQ(b.revision, 2u);

  // Asking for another kind does not change the existing protection; the answer repeats its token
  // and source.
  const auto again = protect(t.slot, n, {9, 13}, Scope::Conversation, Kind::Company);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, ProtectOutcome(AlreadyProtected{done.token, Source::ByHand, "selected by you"}));
  EXPECT_EQ(bench_of(t, n).revision, 2u);
  EXPECT_EQ(store_revision(t.slot), 3u);  // kept and counted though nothing changed
}

TEST(Protect, OnceProtectsTheSelectedPlaceAloneAndKnownValuesKeepTheirToken) {
  TestStore t;
  const auto n = open_text(t, "Berg and Berg and BERG");
  const Applied first = applied(protect(t.slot, n, {9, 13}, Scope::Once, Kind::Person));
  EXPECT_EQ(first.places, 1u);
  // The same value as a company: the person's token again, the new kind on the place.
  const Applied second = applied(protect(t.slot, n, {0, 4}, Scope::Once, Kind::Company));
  EXPECT_EQ(second.token, first.token);
  const Bench b = bench_of(t, n);
  ASSERT_EQ(b.protections.size(), 2u);
  // Protections are held in the order of the text, not of the acts: the place at 0 comes first
  // though it was made by act 2.
  EXPECT_EQ(b.protections[0].kind, Kind::Company);
  EXPECT_EQ(b.protections[0].act, 2u);
  EXPECT_EQ(b.protections[1].kind, Kind::Person);
  // The token table keeps the kind of the first act. Kind belongs to the place as well as to the
  // token, and the two may differ.
  EXPECT_EQ(b.tokens.size(), 1u);
  EXPECT_EQ(b.tokens.at(first.token).kind, Kind::Person);
}

TEST(Protect, SelectionMeetingAProtectionAnswersWithItsPlaceInUnits) {
  TestStore t;
  // The emoji is four bytes and two units.
  const auto n = open_text(t, "\xF0\x9F\x98\x80 Anna Berg wrote");
  ASSERT_TRUE(protect(t.slot, n, {3, 7}, Scope::Once, Kind::Person).has_value());
  // A copy, so the comparison below sees whether a later act changed the bench.
  const auto before = bench_of(t, n);
  struct Case {
    const char* name;
    Span selection;
    ProtectOutcome outcome;
  };
  // "Anna" is at units 3..7 but at bytes 5..9, so an answer in bytes would fail here. A selection
  // that reaches beyond the place, up to 12, gets the place back as Snapped; one that lies within
  // it gets its token.
  const Case cases[] = {
      {"the place and one more word", {3, 12}, Snapped{{{3, 7}}}},
      {"part of the place, snapped to it", {4, 6}, AlreadyProtected{before.protections[0].token, Source::ByHand,
                                                                   "selected by you"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = protect(t.slot, n, c.selection, Scope::Conversation, Kind::Person);
    ASSERT_TRUE(outcome.has_value()) << outcome.error().describe();
    EXPECT_EQ(*outcome, c.outcome);
    const auto after = bench_of(t, n);
    EXPECT_EQ(after.protections, before.protections);
    EXPECT_EQ(after.next_act, before.next_act);
  }
}

TEST(Protect, RefusalsOnBothRoads) {
  struct Case {
    const char* name;
    std::string text;
    std::string request;
    Span selection;
    Scope scope;
    ApiError error;
  };
  const std::string cross = std::string(kCrossesRequestLine);
  // In the two crossing cases the document ends at 9 and the request starts at 9 + 18 = 27: 12 is
  // in the separator and 30 in the request, and both are refused alike. In the blanks case the
  // request starts at 4 + 18 = 22, so 25..28 are the three blanks after "ask".
  const Case cases[] = {
      {"empty selection", "Anna", "", {2, 2}, Scope::Once, bad_span("empty or reversed selection (2..2)")},
      {"reversed selection", "Anna", "", {3, 1}, Scope::Once, bad_span("empty or reversed selection (3..1)")},
      {"past the text", "Anna", "", {0, 9}, Scope::Once, bad_span("offset 9 is past the end of the text (4 units)")},
      {"from the document into the separator", "Anna Berg", "who is she?", {5, 12}, Scope::Once, bad_span(cross)},
      {"from the document into the request", "Anna Berg", "who is she?", {5, 30}, Scope::Once, bad_span(cross)},
      {"blanks in the request", "Anna", "ask   Bob", {25, 28}, Scope::Once,
       bad_span("nothing but space was selected")},
      {"a profile scope without a profile", "Anna", "", {0, 4}, Scope::Profile,
       input_refused("this session is not in a profile, so there is no profile to remember it for \u2014 "
                     "choose \u00ABalways\u00BB, or open a profile first")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    // The vault has to exist for the profile case, so that the refusal comes from the missing
    // profile and not from a missing vault.
    t.create_vault();
    const auto n = open_text(t, c.text, c.request);
    EXPECT_EQ(protect(t.slot, n, c.selection, c.scope, Kind::Person).error(), c.error);
    const auto b = bench_of(t, n);
    EXPECT_TRUE(b.protections.empty());
    EXPECT_TRUE(b.request_protections.empty());
    // Each refusal comes before a token is made, so the token table stays empty too.
    EXPECT_TRUE(b.tokens.empty());
    EXPECT_EQ(store_revision(t.slot), 1u);
  }
  TestStore t;
  EXPECT_EQ(protect(t.slot, 7, {0, 1}, Scope::Once, Kind::Person).error(), invalid_session());
}

TEST(Protect, WithoutARequestEverySelectionIsInTheDocument) {
  TestStore t;
  // A request of blanks alone counts as no request, so the line between the two parts does not
  // exist for this document.
  const auto n = open_text(t, "Anna Berg", "   ");
  EXPECT_EQ(applied(protect(t.slot, n, {5, 9}, Scope::Once, Kind::Person)).places, 1u);
}

TEST(Protect, BlanksInTheDocumentAreProtectedAsSelectedWithScopeOnce) {
  TestStore t;
  const auto n = open_text(t, "Anna   Berg");
  // The same kind of selection is refused in the request, as the table above shows. In the
  // document the three blanks are taken exactly as selected.
  EXPECT_EQ(applied(protect(t.slot, n, {4, 7}, Scope::Once, Kind::Custom)).places, 1u);
  const auto b = bench_of(t, n);
  ASSERT_EQ(b.protections.size(), 1u);
  EXPECT_EQ(b.protections[0].start, 4u);
  EXPECT_EQ(b.protections[0].end, 7u);
}

TEST(Protect, APastedTokenIsNeitherProtectedNorCounted) {
  TestStore t;
  const std::string token = "__Q_AB12_PERSON_1A2B__";
  const auto n = open_text(t, "Dear " + token + ", thanks");
  // The token starts at 5, so the selection 2..8 only touches its beginning. That is enough for
  // the whole token to be the answer.
  const auto outcome = protect(t.slot, n, {2, 8}, Scope::Conversation, Kind::Person);  // "Dear __Q"
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, ProtectOutcome(StandsOnAToken{token}));
  EXPECT_EQ(store_revision(t.slot), 1u);
  EXPECT_TRUE(bench_of(t, n).tokens.empty());
}

TEST(Protect, TheRequestRoadProtectsInTheRequestAlone) {
  TestStore t;
  t.create_vault();
  // Locked on purpose: Scope::Always succeeds below because the request never teaches the vault
  // and so does not need it open.
  t.lock_vault();
  // The request starts at unit 8 + 18 = 26.
  const auto n = open_text(t, "Bob Marx", "Is bob the same as Bob?");
  // 29..32 is the "bob" at 3..6 of the request. Both spellings there are protected, while the
  // "Bob" that opens the document is not.
  const Applied done = applied(protect(t.slot, n, {29, 32}, Scope::Always, Kind::Person));
  EXPECT_EQ(done.places, 2u);
  const auto b = bench_of(t, n);
  EXPECT_TRUE(b.protections.empty());
  ASSERT_EQ(b.request_protections.size(), 2u);
  // Stored offsets count from the start of the request, not of the joined text: 29 - 26 = 3.
  EXPECT_EQ(b.request_protections[0].start, 3u);
  EXPECT_EQ(b.request_protections[1].start, 19u);
  EXPECT_EQ(b.request_protections[1].scope, Scope::Always);
  EXPECT_EQ(b.safe_request, "Is " + done.token + " the same as " + done.token + "?");
  EXPECT_EQ(b.request_tokens, std::vector<std::string>{done.token});
  EXPECT_EQ(store_revision(t.slot), 2u);

  // The place again, and the place with the next word.
  EXPECT_EQ(*protect(t.slot, n, {29, 32}, Scope::Once, Kind::Person),
            ProtectOutcome(AlreadyProtected{done.token, Source::ByHand, "selected by you"}));
  // The answer is given in the joined text again, so the place at 3..6 comes back as 29..32.
  EXPECT_EQ(*protect(t.slot, n, {29, 36}, Scope::Once, Kind::Person), ProtectOutcome(Snapped{{{29, 32}}}));
}

TEST(Protect, ScopeAlwaysTeachesTheVaultOnlyFromTheDocument) {
  TestStore t;
  t.create_vault();
  const auto n = open_text(t, "Contract with Vossberg GmbH", "and Vossberg?");
  t.lock_vault();
  EXPECT_EQ(protect(t.slot, n, {14, 22}, Scope::Always, Kind::Company).error(),
            ApiError(api_error::VaultLocked{}));
  // The locked vault is noticed before the document is touched; otherwise the value would be
  // protected but not learned.
  EXPECT_TRUE(bench_of(t, n).protections.empty());

  auto unlocked = t.slot.run([](Store& s) { return s.vault.unlock_vault(SecretText("passphrase")); });
  ASSERT_TRUE(unlocked.has_value());
  // The request: protected, nothing taught.
  EXPECT_EQ(applied(protect(t.slot, n, {49, 57}, Scope::Always, Kind::Company)).places, 1u);
  // The request goes first so that this zero can only speak for the request. Its "Vossberg" is at
  // 49 because the document is 27 units long and 27 + 18 + 4 = 49.
  EXPECT_EQ(vault_values(t), 0u);
  // The document: protected and taught.
  EXPECT_EQ(applied(protect(t.slot, n, {14, 22}, Scope::Always, Kind::Company)).places, 1u);
  const VaultValue* value = learned_value(t, kLearnedEverywhere, "Vossberg");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->kind, Kind::Company);
  EXPECT_EQ(value->policy, Policy::Always);
  // Exactly one value, so the earlier act on the same word in the request added nothing later
  // either.
  EXPECT_EQ(vault_values(t), 1u);
}

TEST(Protect, ScopeProfileTeachesForTheDocumentsProfile) {
  TestStore t;
  t.create_vault();
  const auto n = open_text(t, "Anna Berg", "", std::string("client-7"));
  EXPECT_EQ(applied(protect(t.slot, n, {0, 4}, Scope::Profile, Kind::Person)).places, 1u);
  t.slot.run([](Store& s) {
    const auto& ids = s.vault.model()->identities;
    ASSERT_EQ(ids.size(), 1u);
    // Values for a profile go under an identity of their own name that carries the document's
    // profile, apart from those learned for everywhere.
    EXPECT_EQ(ids[0].name, kLearnedForProfile);
    EXPECT_EQ(ids[0].profile, "client-7");
    ASSERT_EQ(ids[0].values.size(), 1u);
    EXPECT_EQ(ids[0].values[0].text, "Anna");
  });
}

TEST(Protect, NoFreePlaceIsRefusedButKeepsTheActAndTheToken) {
  TestStore t;
  const auto n = open_text(t, "Anna met Hanna");
  // "nn" is no whole word anywhere, so a search for every place finds none.
  const auto refused =
      t.slot.run([&](Store& s) { return protect_in_document(s, n, {1, 3}, Kind::Person, Scope::Conversation, true); });
  // Calls the inner step directly, since protect would first widen the selection to the word. The
  // act number and the token are taken before the places are searched, which is why both remain
  // after the refusal: next_act is 2 and "nn" is in the table, while the document's revision stays
  // 1.
  EXPECT_EQ(refused.error(), bad_span("nothing was protected: the selection is already covered"));
  const auto b = bench_of(t, n);
  EXPECT_TRUE(b.protections.empty());
  EXPECT_EQ(b.next_act, 2u);
  ASSERT_EQ(b.tokens.size(), 1u);
  EXPECT_EQ(b.tokens.begin()->second.value, "nn");
  EXPECT_EQ(b.revision, 1u);
}

}  // namespace
}  // namespace quillet
