/*
 * Checks how a user's request gets a form with tokens in place of protected values. request_scan
 * looks for spellings the document already protects and for new finds of the scanner, and returns
 * texts, marks and tokens; set_question gives the same kind of result for one request and stores
 * it on the document. Marks count UTF-16 units of the typed text, while the stored protections
 * count bytes, so several tests put an emoji first to make the two differ.
 * request_protections_from_marks converts from units to bytes.
 */
#include "ops/document/request_scan.h"

#include "ops/document/request.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "support/entered_value.h"
#include "support/open_text.h"
#include "support/test_store.h"
#include "ops/sessions/session_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::bench_of;
using testing::enter_value;
using testing::open_text;
using testing::TestStore;

using testing::kAlpha;
constexpr const char* kAlphaBeta = "__Q_AB12_CUSTOM_BBBB__";
constexpr const char* kBetaGamma = "__Q_AB12_CUSTOM_CCCC__";

TEST(RequestScan, PlacesOfProtectedSpellingsStandAsTheirTokens) {
  struct Case {
    const char* name;
    std::string request;
    std::string protected_text;
    std::vector<Span> spans;
    std::vector<std::string> tokens;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units, four bytes
  // In the first case alpha beta stands at 4 to 14 and beta gamma at 10 to 20; taking the first
  // uses up beta and leaves gamma as plain text. In the emoji case the emoji takes units 0 and 1
  // and the space unit 2, so Beta starts at 3, though at byte 5.
  const Case cases[] = {
      {"the earlier start wins over an overlapping later one", "see alpha beta gamma",
       std::string("see ") + kAlphaBeta + " gamma", {{4, 14}}, {kAlphaBeta}},
      {"at the same start the longer wins", "alpha beta", kAlphaBeta, {{0, 10}}, {kAlphaBeta}},
      {"another case is found too", "ALPHA", kAlpha, {{0, 5}}, {kAlpha}},
      {"offsets count UTF-16 units of the typed text", emoji + " Beta Gamma",
       emoji + " " + kBetaGamma, {{3, 13}}, {kBetaGamma}},
      {"one value twice keeps one token", "alpha, alpha",
       std::string(kAlpha) + ", " + kAlpha, {{0, 5}, {7, 12}}, {kAlpha}},
      {"only whole words", "alphabet", "alphabet", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = open_text(t, "alpha beta gamma");
    // The first value is a prefix of the second, and the third shares a word with the second, so
    // one place in a request can match more than one value.
    enter_value(t, n, kAlpha, "alpha");
    enter_value(t, n, kAlphaBeta, "alpha beta");
    enter_value(t, n, kBetaGamma, "beta gamma");
    const auto scan = request_scan(t.slot, n, {c.request});
    ASSERT_TRUE(scan.has_value()) << scan.error().describe();
    ASSERT_EQ(scan->texts.size(), 1u);
    EXPECT_EQ(scan->texts[0], c.protected_text);
    EXPECT_EQ(scan->tokens, c.tokens);
    ASSERT_EQ(scan->marks[0].size(), c.spans.size());
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
      const Mark& m = scan->marks[0][i];
      EXPECT_EQ(m.span, c.spans[i]);
      EXPECT_EQ(m.reason, kAlreadyProtectedReason);
      EXPECT_EQ(m.source, Source::Vault);
      EXPECT_EQ(m.state, MarkState::Protected);
      EXPECT_FALSE(m.decided_by_you);
      EXPECT_EQ(m.place, std::nullopt);
    }
  }
}

TEST(RequestScan, TheScannersFindsAreProtectedUnderNewOrKnownTokens) {
  TestStore t;
  const auto n = open_text(t, "");
  // The empty text in the middle keeps its slot, so texts and marks stay aligned with the input by
  // index.
  const auto scan = request_scan(t.slot, n, {"mail bob@example.org", "", "again bob@example.org"});
  ASSERT_TRUE(scan.has_value()) << scan.error().describe();
  ASSERT_EQ(scan->tokens.size(), 1u);  // the second text reuses the entry minted for the first
  const std::string& token = scan->tokens[0];
  EXPECT_EQ(scan->texts, (std::vector<std::string>{"mail " + token, "", "again " + token}));
  ASSERT_EQ(scan->marks.size(), 3u);
  EXPECT_TRUE(scan->marks[1].empty());
  const Mark& mark = scan->marks[0].at(0);
  EXPECT_EQ(mark.span, (Span{5, 20}));
  EXPECT_EQ(mark.kind, Kind::Email);
  EXPECT_EQ(mark.reason, "email");
  // request_scan has added the minted entry to the document's own token table, not just to its
  // result.
  const TokenEntry entry = bench_of(t, n).tokens.at(token);
  EXPECT_EQ(entry.value, "bob@example.org");
  EXPECT_TRUE(entry.aliases.empty());
  EXPECT_EQ(entry.detail, "email");
  EXPECT_EQ(entry.scope, Scope::Conversation);
  EXPECT_EQ(entry.kind, Kind::Email);
  EXPECT_FALSE(entry.decided_by_you);

  // A value the document protects keeps its token over the scanner's new find.
  const auto m = open_text(t, "");
  enter_value(t, m, kAlpha, "bob@example.org", Kind::Email);
  // The address would be a scanner find as well, and it differs in case from the entered value;
  // the reason shows that the known value claimed the place.
  const auto again = request_scan(t.slot, m, {"to BOB@example.org"});
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->texts[0], std::string("to ") + kAlpha);
  EXPECT_EQ(again->marks[0].at(0).reason, kAlreadyProtectedReason);
}

TEST(RequestScan, BlankTextsNeedNoDocument) {
  TestStore t;
  // Number 99 was never opened. Blank texts come back as typed with one mark list each, while a
  // text with content makes the lookup of the document fail.
  const auto blank = request_scan(t.slot, 99, {"", " \n\t"});
  ASSERT_TRUE(blank.has_value());
  EXPECT_EQ(blank->texts, (std::vector<std::string>{"", " \n\t"}));
  EXPECT_EQ(blank->marks.size(), 2u);
  EXPECT_TRUE(blank->tokens.empty());
  EXPECT_EQ(request_scan(t.slot, 99, {"a question"}).error(), invalid_session());
}

TEST(SetQuestion, ABlankQuestionProtectsNothingAndRaisesBothRevisions) {
  for (const std::string q : {"", "  \n "}) {
    SCOPED_TRACE(q);
    TestStore t;
    const auto n = open_text(t, "Vertrag");
    const auto document_before = *session_revision(t.slot, n);
    const auto store_before = store_revision(t.slot);
    const auto view = set_question(t.slot, n, q);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(*view, (QuestionView{q, {}}));
    EXPECT_EQ(*session_revision(t.slot, n), document_before + 1);
    EXPECT_EQ(store_revision(t.slot), store_before + 1);
    const Bench b = bench_of(t, n);
    EXPECT_EQ(b.request, q);
    EXPECT_TRUE(b.request_protections.empty());
    EXPECT_TRUE(b.request_tokens.empty());
  }
}

TEST(SetQuestion, KeepsTheRequestItsProtectedFormTokensAndPlaces) {
  TestStore t;
  const auto n = open_text(t, "Mail an anna@example.org");
  enter_value(t, n, kAlpha, "anna@example.org", Kind::Email);
  const std::string q = "\xF0\x9F\x98\x80 Schreib ANNA@example.org";
  const auto view = set_question(t.slot, n, q);
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  EXPECT_EQ(view->text, std::string("\xF0\x9F\x98\x80 Schreib ") + kAlpha);
  ASSERT_EQ(view->marks.size(), 1u);
  // In units the emoji is 0 to 2, Schreib 3 to 10, and the address 11 to 27. In bytes the emoji
  // takes four, so the same address runs from 13 to 29, the end of the string.
  EXPECT_EQ(view->marks[0].span, (Span{11, 27}));
  const Bench b = bench_of(t, n);
  EXPECT_EQ(b.request, q);
  EXPECT_EQ(b.safe_request, view->text);
  EXPECT_EQ(b.request_tokens, std::vector<std::string>{kAlpha});
  ASSERT_EQ(b.request_protections.size(), 1u);
  const Protection& p = b.request_protections[0];
  EXPECT_EQ(p.start, 13u);  // bytes of the request as typed
  EXPECT_EQ(p.end, q.size());
  EXPECT_EQ(p.reason, kAlreadyProtectedReason);
  EXPECT_EQ(p.act, 0u);
  EXPECT_FALSE(p.decided_by_you);
  EXPECT_EQ(p.scope, Scope::Conversation);
  EXPECT_EQ(question(t.slot, n)->text, view->text);
  // The marks come with the view set_question returns; reading the question again gives the text
  // without them.
  EXPECT_TRUE(question(t.slot, n)->marks.empty());
  EXPECT_EQ(question(t.slot, n + 1).error(), invalid_session());
  EXPECT_EQ(set_question(t.slot, n + 1, "x").error(), invalid_session());
}

TEST(SetQuestion, TheConversationKeepsTheNewQuestion) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "en");
  ASSERT_TRUE(import_text(t.slot, n, "Contract").has_value());
  ASSERT_TRUE(set_question(t.slot, n, "first question").has_value());
  // Replaces the first question: the record keeps one entry, holding the later text.
  const auto view = set_question(t.slot, n, "write to bob@example.org");
  ASSERT_TRUE(view.has_value());
  const auto record = t.step([&](Store& s) { return load_session(s, 1); });
  // Both layers must hold a value before the double dereference below.
  ASSERT_TRUE(record.has_value() && record->has_value());
  ASSERT_EQ((*record)->kept.size(), 1u);
  const KeptEntry& kept = (*record)->kept[0];
  EXPECT_EQ(kept.request, "write to bob@example.org");
  ASSERT_EQ(kept.request_marks.size(), 1u);
  // The text is plain ASCII, so 9 is the start in bytes and in units alike.
  EXPECT_EQ(kept.request_marks[0].start, 9u);
  EXPECT_EQ(kept.request_marks[0].token, view->marks[0].token);
}

TEST(RequestProtectionsFromMarks, SkipsMarksThatDoNotFit) {
  const std::string q = "\xF0\x9F\x98\x80 ab";  // units: emoji 0..2, space 2, a 3, b 4
  const auto mark = [](Span span, std::optional<std::string> token) {
    return Mark{span, MarkState::Protected, std::move(token), Kind::Custom, Source::Vault, false, "r", std::nullopt};
  };
  // T1 converts: four bytes of emoji and one of space put unit 3 at byte 5, and the two letters
  // end at byte 7. Unit 1, where T2 starts, is the second half of a surrogate pair and matches no
  // byte boundary, and 9 is past the five units of the text.
  const auto made = request_protections_from_marks(
      q, {mark({3, 5}, "T1"), mark({1, 3}, "T2"), mark({4, 4}, "T3"), mark({3, 4}, std::nullopt),
          mark({4, 9}, "T4")});
  ASSERT_EQ(made.size(), 1u);  // inside the emoji, empty, tokenless, past the end: none
  EXPECT_EQ(made[0].token, "T1");
  EXPECT_EQ(made[0].start, 5u);
  EXPECT_EQ(made[0].end, 7u);
}

}  // namespace
}  // namespace quillet
