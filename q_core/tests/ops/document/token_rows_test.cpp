/*
 * Checks the rows that list a document's tokens. A builder makes a Bench whose token table holds
 * more than its places use, so the tests can tell that rows follow the protections and not the
 * table. With document text the rows come from the document's places; without it they come from
 * the request, unless that is blank. Rows are sorted by token, while distinct_tokens keeps the
 * order of first appearance.
 */
#include "ops/document/token_rows.h"

#include "ops/document/open_documents.h"
#include "support/bench_builder.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// All four are alike up to the kind, so the kind decides their byte order: EMAIL comes before
// PERSON although its number is higher.
constexpr std::string_view kPerson = "__Q_AB12_PERSON_0001__";
constexpr std::string_view kEmail = "__Q_AB12_EMAIL_0002__";
constexpr std::string_view kMarker = "__Q_AB12_CUSTOM_0003__";
constexpr std::string_view kAsked = "__Q_AB12_PHONE_0004__";

// "Anna" twice and a mail address, each protected; the table also holds an
// answer-page marker and a token only the request uses.
Bench bench_with_tokens(std::string text) {
  Bench bench = testing::bench_with_text(std::move(text), "Call 0701234567");
  insert_token(bench.tokens, std::string(kPerson), {.value = "Anna", .detail = "selected by you", .decided_by_you = true, .scope = Scope::Always, .source = Source::ByHand, .kind = Kind::Person});
  insert_token(bench.tokens, std::string(kEmail), {.value = "a@b.se", .detail = "email", .kind = Kind::Email});
  // No protection points at this token, so it must not appear among the rows.
  insert_token(bench.tokens, std::string(kMarker), {.value = "Quillet-svara", .kind = Kind::Custom});
  insert_token(bench.tokens, std::string(kAsked), {.value = "0701234567", .kind = Kind::Phone});
  if (!bench.text.empty()) {
    bench.protections = {{std::string(kPerson), 0, 4}, {std::string(kEmail), 5, 11}, {std::string(kPerson), 12, 16}};
  }
  // The number fills 5..15 of "Call 0701234567". The protection, the safe request and the token
  // list all name the same token.
  bench.request_protections = {{std::string(kAsked), 5, 15}};
  bench.safe_request = "Call " + std::string(kAsked);
  bench.request_tokens = {std::string(kAsked)};
  return bench;
}

TEST(DistinctTokens, KeepsEachTokenOnceInOrderOfFirstAppearance) {
  const Bench bench = bench_with_tokens("Anna a@b.se Anna");
  EXPECT_EQ(distinct_tokens(bench.protections), (std::vector<std::string>{std::string(kPerson), std::string(kEmail)}));
  EXPECT_EQ(distinct_tokens({}), (std::vector<std::string>{}));
}

TEST(ListTokens, RowsInByteOrderOfTheTokensOnlyForWhatIsProtected) {
  struct Case {
    const char* name;
    std::string text;
    std::string safe_request;
    std::vector<std::string_view> tokens;
  };
  const Case cases[] = {
      {"a document lists its places' tokens, not its request's", "Anna a@b.se Anna", "", {kEmail, kPerson}},
      {"a question alone lists its request's tokens", "", "", {kAsked}},
      {"a blank question alone lists nothing", "", " \n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench = bench_with_tokens(c.text);
    // An empty field in a case keeps the request that the builder made.
    if (!c.safe_request.empty()) bench.safe_request = c.safe_request;
    const auto rows = token_rows(bench);
    std::vector<std::string_view> listed;
    for (const auto& row : rows) listed.push_back(row.token);
    EXPECT_EQ(listed, c.tokens);
  }
}

TEST(ListTokens, ARowDescribesTheDecisionThatMintedTheToken) {
  const auto rows = token_rows(bench_with_tokens("Anna a@b.se Anna"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (TokenRow{std::string(kPerson), Kind::Person, Scope::Always, Source::ByHand, true, "selected by you"}));
  // Scope, source and decided_by_you were not set for this token, so the row shows their defaults.
  EXPECT_EQ(rows[0], (TokenRow{std::string(kEmail), Kind::Email, Scope::Once, Source::GeneralRule, false, "email"}));
}

TEST(ListTokens, AnUnknownDocumentIsInvalid) {
  testing::TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "en");
  EXPECT_EQ(list_tokens(t.slot, n + 1).error(), invalid_session());
  // The whole Bench is replaced under the number already open, so list_tokens still finds it by n.
  t.slot.run([&](Store& s) { s.open_documents.at(n) = bench_with_tokens("Anna a@b.se Anna"); });
  const auto rows = list_tokens(t.slot, n);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->size(), 2u);
}

}  // namespace
}  // namespace quillet
