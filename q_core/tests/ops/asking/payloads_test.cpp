/*
 * Follows payloads from building to lookup in a store, reading the bench directly where the
 * handle's view does not show enough. build_payload sends what the document holds, while
 * build_the_question_alone leaves the text out and may begin a conversation in the vault. Both
 * file the result in the bench under a running number, and payload_view finds it again from the
 * handle. Some tests write to the store through step to reach states that the public calls would
 * not readily give.
 */
#include "ops/asking/payloads.h"

#include "ops/document/request.h"
#include "ops/document/open_documents.h"
#include "support/entered_value.h"
#include "support/open_text.h"
#include "support/test_store.h"

#include "tokens/token_table.h"
#include "ops/sessions/turns.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::bench_of;
using testing::enter_value;
using testing::open_text;
using testing::TestStore;

using testing::kAlpha;
using testing::kBeta;

// The reference points into the bench passed in, so callers keep the result of bench_of in a
// variable while they use it. A number that is not kept makes at() throw.
const Payload& payload_of(const Bench& b, const PayloadHandle& h) { return b.payloads.at(h.payload); }

TEST(BuildPayload, WhatTheDocumentHoldsDecidesWhatLeaves) {
  struct Case {
    const char* name;
    std::string text;
    std::string request;
    std::optional<std::string> sent;  // none: nothingToSend
    // Only the request without a text differs: it leaves without the request heading and is marked
    // as a next payload, although build_payload made it.
    PayloadOrigin origin = PayloadOrigin::Document;
  };
  const Case cases[] = {
      {"nothing at all", "", "", std::nullopt},
      {"a blank request alone", "", " \n", std::nullopt},
      {"a request alone", "", "who is it?", "who is it?", PayloadOrigin::NextPayload},
      {"a text alone", "Contract", "", "Contract"},
      {"a text with a blank request", "Contract", "  ", "Contract"},
      {"a text and its request", "Contract", "who?", "Contract\n\n--- Request ---\nwho?\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    const auto n = open_text(t, c.text);
    ASSERT_TRUE(set_question(t.slot, n, c.request).has_value());
    const auto handle = build_payload(t.slot, n);
    if (!c.sent) {
      EXPECT_EQ(handle.error(), ApiError(api_error::NothingToSend{}));
      continue;
    }
    ASSERT_TRUE(handle.has_value()) << handle.error().describe();
    const Bench b = bench_of(t, n);
    EXPECT_EQ(*handle, (PayloadHandle{1, n, b.revision}));
    EXPECT_EQ(payload_of(b, *handle).text, *c.sent);
    EXPECT_EQ(payload_of(b, *handle).origin, c.origin);
    EXPECT_EQ(payload_view(t.slot, *handle)->text, *c.sent);
  }
  TestStore t;
  EXPECT_EQ(build_payload(t.slot, 5).error(), invalid_session());
}

TEST(BuildPayload, ARefusedPayloadIsNotKeptYetUsesUpItsNumber) {
  TestStore t;
  const auto n = open_text(t, "anna anna");
  enter_value(t, n, kAlpha, "anna");
  t.step([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    // Just the first name is protected, so the document leaves one open. The payload then holds
    // that one and a second from the request, hence 2 where 1 is allowed.
    b.protections = {{kAlpha, 0, 4}};
    b.safe_request = "anna";  // a sent form that lets the value out
  });
  EXPECT_EQ(build_payload(t.slot, n).error(),
            payload_refused("a protected value still stands 2 time(s) where at most 1 was expected"));
  EXPECT_TRUE(bench_of(t, n).payloads.empty());
  t.step([&](Store& s) { s.open_documents.at(n).safe_request.clear(); });
  // The refused attempt took number 1 without keeping a payload, so the next success is 2 and the
  // earlier number is not given out again.
  EXPECT_EQ(build_payload(t.slot, n)->payload, 2u);
}

TEST(PayloadView, AHandleOfAnotherRevisionIsStale) {
  TestStore t;
  const auto n = open_text(t, "Contract");
  const auto handle = *build_payload(t.slot, n);
  PayloadHandle other = handle;
  other.revision += 7;
  // The document has not moved; the altered handle alone makes this stale. The error gives the
  // document's revision first and the handle's second.
  EXPECT_EQ(payload_view(t.slot, other).error(), ApiError(api_error::StalePayload{handle.revision, other.revision}));

  // A new question moves the document on; the payload's revision is reported.
  ASSERT_TRUE(set_question(t.slot, n, "who?").has_value());
  const std::uint32_t now = *session_revision(t.slot, n);
  ASSERT_NE(now, handle.revision);
  EXPECT_EQ(payload_view(t.slot, handle).error(), ApiError(api_error::StalePayload{now, handle.revision}));
  // Built afresh so that the revision matches and the number alone is wrong. Otherwise the result
  // could be taken for a stale handle.
  PayloadHandle unknown = *build_payload(t.slot, n);
  unknown.payload = 9;
  EXPECT_EQ(payload_view(t.slot, unknown).error(), ApiError(api_error::InvalidHandle{}));
}

TEST(BuildTheQuestionAlone, BeginsAConversationForAQuestionWithoutDocument) {
  struct Case {
    const char* name;
    bool vault;
    bool locked;
    std::optional<std::uint32_t> open_before;
    std::string text;
    // A payload can leave without a session while a conversation stays open: behind a locked
    // vault, 7 remains open but the payload names none.
    std::optional<PayloadSession> session;
    std::optional<std::uint32_t> open_after;
  };
  const Case cases[] = {
      {"no vault", false, false, std::nullopt, "", std::nullopt, std::nullopt},
      {"a locked vault keeps what is open", true, true, 7u, "", std::nullopt, 7u},
      {"an unlocked vault begins one", true, false, std::nullopt, "", PayloadSession{1, "Session 1"}, 1u},
      {"one the vault no longer holds is left", true, false, 7u, "", PayloadSession{1, "Session 1"}, 1u},
      {"a document with text begins none", true, false, std::nullopt, "Contract", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    if (c.vault) t.create_vault();
    if (c.locked) t.lock_vault();
    const auto n = open_text(t, c.text);
    ASSERT_TRUE(set_question(t.slot, n, "who is it?").has_value());
    // Set directly and after the question, so that 7 can name a conversation this new vault does
    // not hold.
    t.step([&](Store& s) { s.open_conversation = c.open_before; });
    const auto handle = build_the_question_alone(t.slot, n);
    ASSERT_TRUE(handle.has_value()) << handle.error().describe();
    const Bench b = bench_of(t, n);
    const Payload& p = payload_of(b, *handle);
    // Holds for the case with a document text too: "Contract" is left out, and so is the request
    // heading.
    EXPECT_EQ(p.text, "who is it?");
    EXPECT_EQ(p.origin, PayloadOrigin::QuestionAlone);
    EXPECT_EQ(p.session, c.session);
    EXPECT_EQ(t.step([](Store& s) { return s.open_conversation; }), c.open_after);
  }
  TestStore t;
  const auto n = open_text(t, "");
  EXPECT_EQ(build_the_question_alone(t.slot, n).error(), ApiError(api_error::NothingToSend{}));
  EXPECT_EQ(build_the_question_alone(t.slot, n + 1).error(), invalid_session());
}

TEST(BuildTheQuestionAlone, CarriesTheChatsTokensOnlyWhereTheRequestUsesThem) {
  TestStore t;
  t.create_vault();
  const auto n = open_text(t, "");
  enter_value(t, n, kAlpha, "alpha");
  enter_value(t, n, kBeta, "beta");
  ASSERT_TRUE(set_question(t.slot, n, "and beta?").has_value());
  ASSERT_TRUE(build_the_question_alone(t.slot, n).has_value());  // begins conversation 1
  // Beginning the conversation gave the document's tokens its naming.
  const Bench named = bench_of(t, n);
  // The constants no longer serve once the tokens are renamed, so the current ones are looked up
  // by value. A failed lookup gives an empty string, which the assertion below stops before it can
  // reach the turn.
  const std::string alpha = token_for_value(named.tokens, "alpha").value_or("");
  const std::string beta = token_for_value(named.tokens, "beta").value_or("");
  ASSERT_FALSE(alpha.empty() || beta.empty());
  auto recorded = t.step([&](Store& s) {
    // The turn puts both tokens into the conversation, so the next payload could carry either. The
    // question uses one, and that one alone may be listed.
    return record_turn(s, 1, alpha + "?", "yes", {alpha, beta}, turn_via::Pasted{},
                       turn_document::Typed{}, std::nullopt);
  });
  ASSERT_TRUE(recorded.has_value()) << recorded.error().describe();
  const auto handle = build_the_question_alone(t.slot, n);
  ASSERT_TRUE(handle.has_value()) << handle.error().describe();
  const Bench b = bench_of(t, n);
  const Payload& p = payload_of(b, *handle);
  EXPECT_EQ(p.text, "and " + beta + "?");
  EXPECT_EQ(p.tokens, std::vector<std::string>{beta});
  EXPECT_EQ(p.places, 1u);
}

TEST(TrimPayloads, DropsTheOldestBeyondSixteen) {
  Bench b;
  // Numbers 3 to 20 make 18 payloads, two too many. The lowest numbers are the oldest, so 3 and 4
  // go and 5 becomes the first.
  for (std::uint32_t i = 3; i <= 20; ++i) b.payloads[i] = Payload{};
  trim_payloads(b);
  ASSERT_EQ(b.payloads.size(), 16u);
  EXPECT_EQ(b.payloads.begin()->first, 5u);
}

}  // namespace
}  // namespace quillet
