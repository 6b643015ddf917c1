/*
 * Checks what the store reports about a span the user selects: its kind, the tokens and source
 * protecting it, the protections it cuts through, how often it occurs and who in the vault holds
 * it. Most cases share one sample document with a request, whose offsets continue those of the
 * document in one combined text. The last test calls the covering check directly, on byte spans
 * and without a store.
 */
#include "ops/document/inspect_selection.h"

#include "ops/scan_inputs.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::open_text;
using testing::TestStore;

const std::string kAnnaBerg = "__Q_AB12_PERSON_1A2B__";
const std::string kJon = "__Q_AB12_PERSON_2B3C__";
const std::string kSmith = "__Q_AB12_PERSON_3C4D__";

Protection placed(const std::string& token, std::size_t start, std::size_t end, Source source,
                  std::string reason) {
  Protection p;
  p.token = token;
  p.start = start;
  p.end = end;
  p.source = source;
  p.reason = std::move(reason);
  p.kind = Kind::Person;
  return p;
}

// "Anna Berg" 0..9 and "Jon" 14..17 and "Smith" 18..23 protected; "today"
// 34..39 a waiting finding of a birth date; the request "ask Jon now" starts
// at 39 + 18 = 57 with its "Jon" protected at 61..64.
std::uint32_t open_sample(TestStore& t) {
  const auto n = open_text(t, "Anna Berg met Jon Smith and Jon   today", "ask Jon now");
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    // The second "Jon" at 28 to 31 is left unprotected on purpose: selecting the first one must
    // still count 2 occurrences.
    b.protections = {placed(kAnnaBerg, 0, 9, Source::LanguagePack, "en:full-name"),
                     placed(kJon, 14, 17, Source::ByHand, "selected by you"),
                     placed(kSmith, 18, 23, Source::GeneralRule, "en:surname")};
    // Stored in offsets of the request alone; adding the request's start at 57 turns 4 to 7 into
    // the 61 to 64 that a selection uses.
    b.request_protections = {placed(kJon, 4, 7, Source::ByHand, "selected by you")};
    BenchFinding date;
    date.start = 34;
    date.end = 39;
    date.kind = Kind::Birthdate;
    b.findings.push_back(date);
  });
  return n;
}

// Leaves the blank and token flags and the holders at their defaults, so a case built with it
// expects none of them.
SelectionView view(Kind kind, std::uint32_t occurrences, std::vector<std::string> tokens,
                   std::optional<Source> source, std::string reason, std::vector<Span> cut, Span span,
                   std::optional<Span> word_before = std::nullopt) {
  SelectionView v;
  v.kind = kind;
  v.occurrences = occurrences;
  v.tokens = std::move(tokens);
  v.source = source;
  v.reason = std::move(reason);
  v.protected_spans = std::move(cut);
  v.span = span;
  v.word_before = word_before;
  return v;
}

TEST(InspectSelection, TellsWhatASelectionIs) {
  TestStore t;
  const auto n = open_sample(t);
  SelectionView blank;
  blank.blank = true;
  blank.span = {31, 34};
  struct Case {
    const char* name;
    Span selection;
    SelectionView expected;
  };
  // Tokens are listed only when protections cover the whole selection; one that is merely cut
  // shows up as a protected span instead. With two sources, as for 14 to 23, neither source nor
  // reason is given. The "Jon" in the request counts 1, since the two in the document are not
  // added to it.
  const Case cases[] = {
      {"three spaces: the blank view, the span as given", {31, 34}, blank},
      {"one protected word", {14, 17},
       view(Kind::Person, 2, {kJon}, Source::ByHand, "selected by you", {}, {14, 17})},
      {"a fragment of a word snaps to it", {15, 16},
       view(Kind::Custom, 0, {}, std::nullopt, "", {{14, 17}}, {14, 17})},
      {"two protected words of different sources", {14, 23},
       view(Kind::Person, 1, {kJon, kSmith}, std::nullopt, "", {}, {14, 23})},
      {"a fragment of a protected name", {0, 4},
       view(Kind::Custom, 1, {}, std::nullopt, "", {{0, 9}}, {0, 4})},
      {"past a protection into unprotected words", {18, 27},
       view(Kind::Custom, 1, {}, std::nullopt, "", {{18, 23}}, {18, 27}, Span{14, 17})},
      {"a waiting finding gives its kind", {34, 39}, view(Kind::Birthdate, 1, {}, std::nullopt, "", {}, {34, 39})},
      {"in the request: its own protections, offsets of the combined text", {61, 64},
       view(Kind::Person, 1, {kJon}, Source::ByHand, "selected by you", {}, {61, 64})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = inspect_selection(t.slot, n, c.selection);
    ASSERT_TRUE(got.has_value()) << got.error().describe();
    EXPECT_EQ(*got, c.expected);
  }
  EXPECT_EQ(store_revision(t.slot), 1u);
}

TEST(InspectSelection, Refusals) {
  TestStore t;
  const auto n = open_sample(t);
  struct Case {
    const char* name;
    std::uint32_t session;
    Span selection;
    ApiError error;
  };
  // The document ends at 39 and the request starts at 57, so 35 to 60 has an end in each. The
  // combined length is 57 plus the 11 units of the request, the 68 named in the last error.
  const Case cases[] = {
      {"no such document", n + 1, {0, 1}, invalid_session()},
      {"empty", n, {4, 4}, bad_span("empty or reversed selection (4..4)")},
      {"across the request line", n, {35, 60},
       bad_span("a selection may not cross the \u00AB--- Request ---\u00BB line: the document and the request are "
                "one text and two things, and a token over the line would change how both of them read")},
      {"past the text", n, {0, 99}, bad_span("offset 99 is past the end of the text (68 units)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inspect_selection(t.slot, c.session, c.selection).error(), c.error);
  }
}

TEST(InspectSelection, SeesTokensWrittenInTheText) {
  TestStore t;
  const auto n = open_text(t, "Dear " + kJon + " thanks");
  // The token starts at 5, after "Dear ", so 0 to 8 reaches into it while 0 to 4 stops short. Such
  // a token is part of the text itself, with no protection placed for it.
  const auto got = inspect_selection(t.slot, n, {0, 8});
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->on_token);
  EXPECT_FALSE(inspect_selection(t.slot, n, {0, 4})->on_token);
}

TEST(InspectSelection, ListsTheHoldersOfAVaultValueInAnyComposition) {
  TestStore t;
  t.create_vault();
  t.teach([](VaultModel& m) {
    // "Zoë" with a combining diaeresis.
    m.identities.push_back(Identity{7, EntityKind::Person, "Zoe", std::nullopt,
                                    {VaultValue{.number = 1, .kind = Kind::Person, .text = "Zoe\xCC\x88"}}});
  });
  // Here "ë" is one code point, while the vault's value spells it as "e" plus a combining mark, so
  // a plain byte comparison would find no holder. The name covers units 4 to 7, although it takes
  // 4 bytes.
  const auto n = open_text(t, "Ask Zo\xC3\xAB today");
  const auto got = inspect_selection(t.slot, n, {4, 7});
  ASSERT_TRUE(got.has_value()) << got.error().describe();
  EXPECT_EQ(got->holders, std::vector<std::string>{holder_text(EntityKind::Person, 7)});
  EXPECT_EQ(got->word_before, (Span{0, 3}));

  t.lock_vault();
  // Holders come from the vault, so locking it empties the list, but the inspection itself still
  // succeeds.
  EXPECT_TRUE(inspect_selection(t.slot, n, {4, 7})->holders.empty());
}

TEST(PlacesCover, OnlyWhiteSpaceBesideThePlaces) {
  const std::string text = "ab cd  ef";
  struct Case {
    const char* name;
    ByteSpan selection;
    std::vector<ByteSpan> places;
    bool covers;
  };
  // The text has "ab" at 0, "cd" at 3 and "ef" at 7. Places up to 5 leave "ef" uncovered in 0 to
  // 9, whereas the lone space at 2 does no harm. In the overlapping case the later place ends at
  // 4, which must not pull back the coverage already reached at 5.
  const Case cases[] = {
      {"no place", {0, 2}, {}, false},
      {"exactly one", {0, 2}, {{0, 2}}, true},
      {"two with a space between", {0, 5}, {{0, 2}, {3, 5}}, true},
      {"a word left out", {0, 9}, {{0, 2}, {3, 5}}, false},
      {"a place reaching out", {1, 2}, {{0, 2}}, false},
      {"overlapping places", {0, 5}, {{0, 5}, {3, 4}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(places_cover(text, c.selection, c.places), c.covers);
  }
}

}  // namespace
}  // namespace quillet
