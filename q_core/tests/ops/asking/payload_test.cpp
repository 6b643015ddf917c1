/*
 * Builds payloads from hand-made benches, without a store, and checks both the text that leaves
 * and the figures carried with it. payload_text works from the bench's text, request and protected
 * places, turning places into tokens and form feeds into line feeds with page edges. make_payload
 * instead takes a finished text and a token list, and derives its counts from them. tokens_in_text
 * and tally_kinds are tested directly on token lists, including repeated and unknown entries.
 */
#include "ops/asking/payload_text.h"

#include "support/bench_builder.h"
#include "text/offsets.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::bench_with_text;
using testing::protect_request;
using testing::protect_text;

Payload built(const Bench& bench) {
  auto payload = payload_text(bench, 1, std::nullopt);
  EXPECT_TRUE(payload.has_value()) << payload.error().describe();
  // The failed expectation above does not stop the test, so an error yields an empty payload here
  // instead of an access to a missing value.
  return payload.value_or(Payload{});
}

TEST(PayloadText, ReplacesPlacesAndMarksPages) {
  struct Case {
    const char* name;
    Bench bench;
    std::string text;  // "<T>" stands for the 26-byte token of the first protection
    // An edge holds the offset of the line feed in the finished text and the number of the page
    // that begins after it.
    std::vector<PageEdge> edges;
    std::uint32_t places;
  };
  auto protected_a = bench_with_text("A\fB");
  protect_text(protected_a, "A");
  // The protected span swallows the first form feed. The line feed left over stands at 30: "X " is
  // 2, the token 26 and " Y" 2.
  auto span_with_form_feed = bench_with_text("X A\fB Y\fZ");
  protect_text(span_with_form_feed, "A\fB");
  auto twice = bench_with_text("Anna, Anna");
  protect_text(twice, "Anna");
  // The last argument is where the search starts: from 1 it passes the first name and finds the
  // second at 6. Both places share one token.
  protect_text(twice, "Anna", Kind::Person, 1);
  Case cases[] = {
      {"no protections: form feeds become line feeds", bench_with_text("A\fB\fC"), "A\nB\nC",
       {{1, 2}, {3, 3}}, 0},
      {"one form feed", bench_with_text("A\fB"), "A\nB", {{1, 2}}, 0},
      {"offset counts the token", protected_a, "<T>\nB", {{26, 2}}, 1},
      // The hidden form feed makes no edge, but the next page is still 3.
      {"form feed inside a protected place", span_with_form_feed, "X <T> Y\nZ", {{30, 3}}, 1},
      {"same value twice: one token, two places", twice, "<T>, <T>", {}, 2},
      {"white-space request adds nothing", bench_with_text("text", " \n\t"), "text", {}, 0},
      {"request block", bench_with_text("text", "x"), "text\n\n--- Request ---\nx\n", {}, 0},
      {"no text, request only", bench_with_text("", "x"), "\n\n--- Request ---\nx\n", {}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Payload payload = built(c.bench);
    std::string expected = c.text;
    if (!c.bench.protections.empty()) {
      // Searching from the start again after each replacement ends because the token put in does
      // not contain "<T>".
      for (auto at = expected.find("<T>"); at != std::string::npos; at = expected.find("<T>")) {
        expected.replace(at, 3, c.bench.protections.front().token);
      }
      // The edge offsets 26 and 30 in the table are worked out for this length, so a token of
      // another size must stop the test here.
      ASSERT_EQ(c.bench.protections.front().token.size(), 26u);
      // The list names a token once however many places it fills, so two places for the same name
      // still give one entry.
      EXPECT_EQ(payload.tokens, std::vector<std::string>{c.bench.protections.front().token});
    } else {
      EXPECT_TRUE(payload.tokens.empty());
    }
    EXPECT_EQ(payload.text, expected);
    EXPECT_EQ(payload.page_edges, c.edges);
    EXPECT_EQ(payload.places, c.places);
  }
}

TEST(PayloadText, PageEdgesPointAtTheLineFeedsInUtf16) {
  // Characters of one, two, three and four bytes; the last takes two UTF-16 units.
  auto bench = bench_with_text("a\xC3\xA9\f\xE2\x82\xAC \xF0\x9F\x98\x80\fAnna \xF0\x9F\x98\x80\f.");
  protect_text(bench, "Anna");
  const Payload payload = built(bench);
  ASSERT_EQ(payload.page_edges.size(), 3u);
  std::uint32_t page = 1;
  for (const PageEdge& edge : payload.page_edges) {
    SCOPED_TRACE(edge.offset);
    // Offsets are in UTF-16 units, not bytes. The first line feed is unit 2 but byte 3, the second
    // unit 7 but byte 12, so the offset must be converted before it can index the string.
    auto byte = unit_to_byte_offset(payload.text, edge.offset);
    ASSERT_TRUE(byte.has_value());
    EXPECT_EQ(payload.text[*byte], '\n');
    // Pages count from 1 and an edge names the page it opens, so the three edges must carry 2, 3
    // and 4 in turn.
    EXPECT_EQ(edge.page, ++page);
  }
}

TEST(PayloadText, CarriesTheRequestTokensAndTalliesKindsByStoredCode) {
  auto bench = bench_with_text("Anna at DEUTDEFF, ref X-1", "and Berta?");
  // The values are protected out of text order on purpose: the token list below must follow their
  // places in the text, not the order of these calls.
  const std::string bic = protect_text(bench, "DEUTDEFF", Kind::Bic);
  const std::string anna = protect_text(bench, "Anna", Kind::Person);
  const std::string custom = protect_text(bench, "X-1", Kind::Custom);
  const std::string berta = protect_request(bench, "Berta", Kind::Person);
  // This token stands in neither the text nor the request, yet it must close the payload's token
  // list.
  bench.answer_page_token = "__Q_0A0B_CUSTOM_FFFF__";
  insert_token(bench.tokens, *bench.answer_page_token, TokenEntry{.value = "Quillet-svara", .kind = Kind::Custom});
  bench.findings = {{.state = MarkState::Suggested, .kind = Kind::Person},
                    {.state = MarkState::Protected, .kind = Kind::Email}};
  bench.kept_at = {4, 2, KeptKind::Document};

  const Payload payload = built(bench);
  EXPECT_EQ(payload.text, anna + " at " + bic + ", ref " + custom + "\n\n--- Request ---\nand " + berta + "?\n");
  const std::vector<std::string> tokens = {anna, bic, custom, berta, "__Q_0A0B_CUSTOM_FFFF__"};
  EXPECT_EQ(payload.tokens, tokens);
  // Stored codes: person 1, custom 12, bic 13; the answer-page token is not counted.
  const std::vector<KindTally> tallies = {{Kind::Person, 2}, {Kind::Custom, 1}, {Kind::Bic, 1}};
  EXPECT_EQ(payload.kind_tallies, tallies);
  // Places count the document's text alone. The one in the request adds its token and its tally,
  // but no place.
  EXPECT_EQ(payload.places, 3u);
  // Of the two findings, just the suggested one is waiting; the protected one is already settled.
  EXPECT_EQ(payload.waiting, 1u);
  EXPECT_EQ(payload.answer_page_token, bench.answer_page_token);
  EXPECT_EQ(payload.kept_ref, bench.kept_at);
  EXPECT_EQ(payload.document_number, 7u);
  EXPECT_EQ(payload.document_revision, 3u);
  EXPECT_EQ(payload.origin, PayloadOrigin::Document);
  EXPECT_EQ(payload.sent, SendState::Free);

  const PayloadView view = payload_view_of(payload);
  EXPECT_EQ(view.text, payload.text);
  EXPECT_EQ(view.kind_tallies, payload.kind_tallies);
  EXPECT_EQ(view.answer_page_token, payload.answer_page_token);
}

TEST(PayloadText, PassesOverProtectionsThatDoNotFit) {
  auto bench = bench_with_text("Anna M\xC3\xBCller");
  const std::string anna = protect_text(bench, "Anna");
  // None of the four ranges can be replaced in the 12-byte text, where "ü" fills bytes 6 and 7.
  // They must neither fail the build nor raise the count of places.
  bench.protections.push_back({anna, 2, 6});     // overlaps the one placed
  bench.protections.push_back({anna, 5, 40});    // runs past the text
  bench.protections.push_back({anna, 6, 7});     // ends inside "ü"
  bench.protections.push_back({anna, 9, 9});     // empty
  const Payload payload = built(bench);
  EXPECT_EQ(payload.text, anna + " M\xC3\xBCller");
  EXPECT_EQ(payload.places, 1u);
}

TEST(MakePayload, CountsDistinctTokensTheTextHolds) {
  auto bench = bench_with_text("Anna and Berta");
  const std::string anna = protect_text(bench, "Anna");
  const std::string berta = protect_text(bench, "Berta");
  bench.answer_page_token = "__Q_0A0B_CUSTOM_FFFF__";
  // One token stands twice in the text, while the other is listed but absent. The repeated list
  // entry shows that duplicates are dropped from the payload's tokens.
  auto payload = make_payload(bench, 2, PayloadSession{9, "Vertrag"}, anna + " or " + anna + "?",
                              {anna, berta, anna}, KeptRef{9, 1, KeptKind::Chat}, PayloadOrigin::NextPayload);
  ASSERT_TRUE(payload.has_value()) << payload.error().describe();
  const std::vector<std::string> tokens = {anna, berta, "__Q_0A0B_CUSTOM_FFFF__"};
  EXPECT_EQ(payload->tokens, tokens);
  // Here places are distinct listed tokens found in the text: one stands twice and counts once,
  // the absent one not at all. payload_text, by contrast, counts a repeated value at every place.
  EXPECT_EQ(payload->places, 1u);
  EXPECT_EQ(payload->kind_tallies, (std::vector<KindTally>{{Kind::Person, 1}}));
  EXPECT_TRUE(payload->page_edges.empty());
  EXPECT_EQ(payload->session, (PayloadSession{9, "Vertrag"}));
  EXPECT_EQ(payload->kept_ref, (KeptRef{9, 1, KeptKind::Chat}));
  EXPECT_EQ(payload->origin, PayloadOrigin::NextPayload);
  EXPECT_EQ(payload->number, 2u);
}

TEST(TokensInText, FindsEveryListedTokenThatStandsInTheTextInListOrder) {
  const std::string a = "__Q_0A0B_PERSON_1A2B__";
  const std::string longer = "__Q_0A0B_PERSON_1A2B3C__";  // a's letters and more
  const std::string b = "__Q_0A0B_EMAIL_77AA__";
  struct Case {
    const char* name;
    std::vector<std::string> tokens;
    std::string text;
    std::vector<std::string> present;
  };
  // The result keeps the list's order and its repeats, so {b, a, b} comes back whole. With an
  // unclosed opening in front, the text begins "__Q_AB__", which looks like a finished token; a
  // scan that skipped past it would lose the underscores that open the real one. Listed texts
  // without token form must be found as well.
  const Case cases[] = {
      {"none listed", {}, a, {}},
      {"in list order, each once", {b, a, b}, "x " + a + " y " + b, {b, a, b}},
      {"absent", {a, b}, "no tokens here", {}},
      {"a longer token does not hold the shorter", {a}, longer, {}},
      {"the shorter does not hold the longer", {longer}, a, {}},
      {"inside a word", {a}, "xx" + a + "yy", {a}},
      {"behind an opening that never closes", {a}, "__Q_AB" + a, {a}},
      {"behind a stray opening", {a}, "__Q_" + a, {a}},
      {"underscores on both sides", {a}, "___" + a + "___", {a}},
      {"an opening without a close", {a}, "__Q_0A0B_PERSON_1A2B", {}},
      {"a listed text that is no token", {"Anna", a}, "Anna met " + a, {"Anna", a}},
      {"a listed text that is no token, absent", {"Berta", "__Q_x__"}, "Anna __Q_x__", {"__Q_x__"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tokens_in_text(c.tokens, c.text), c.present);
  }
}

TEST(TallyKinds, PassesOverUnknownTokensAndCountsRepeats) {
  auto bench = bench_with_text("a@b.de");
  const std::string mail = protect_text(bench, "a@b.de", Kind::Email);
  EXPECT_EQ(tally_kinds(bench.tokens, {mail, "__Q_0A0B_PHONE_1234__", mail}),
            (std::vector<KindTally>{{Kind::Email, 2}}));
  EXPECT_TRUE(tally_kinds(bench.tokens, {}).empty());
  // A table far larger than the list is searched per token, and a long list
  // is matched in one walk of the table: both count alike.
  for (int i = 0; i < 64; ++i) {
    // With 64 more entries the table holds 65 against a list of three, so the same call now meets
    // a table far larger than its list.
    insert_token(bench.tokens, "__Q_0A0B_PERSON_" + std::to_string(1000 + i) + "__",
                 TokenEntry{.value = "P" + std::to_string(i)});
  }
  EXPECT_EQ(tally_kinds(bench.tokens, {mail, "__Q_0A0B_PHONE_1234__", mail}),
            (std::vector<KindTally>{{Kind::Email, 2}}));
  std::vector<std::string> every{"__Q_0A0B_PHONE_1234__", mail};
  for (const auto& [token, entry] : bench.tokens) every.push_back(token);
  // The list has 67 entries: an unknown token that counts for nothing, the mail token, and the
  // table's 65, which include the mail token again. Person comes first although mail was listed
  // earlier, because tallies follow the stored code and not the list.
  EXPECT_EQ(tally_kinds(bench.tokens, every), (std::vector<KindTally>{{Kind::Person, 64}, {Kind::Email, 2}}));
}

}  // namespace
}  // namespace quillet
