/*
 * Drives real documents through a test store: open a session, import text, sometimes set a
 * question, build a payload, then read it back by its handle. Import and set_question put tokens
 * in place of values before the payload is built, so the view can be read for what would leave. A
 * handle works while its payload is kept and the session's revision stands still, so the order of
 * imports, questions and builds decides each outcome.
 */
#include "ops/asking/payloads.h"

#include "ops/document/request.h"
#include "ops/document/request_scan.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

TEST(BuildPayload, TheDocumentLeavesWithTokensInPlaceOfItsValues) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  ASSERT_TRUE(import_text(t.slot, n, "Pay to IBAN DE89 3704 0044 0532 0130 00, mail anna@example.org").has_value());
  const auto handle = build_payload(t.slot, n);
  ASSERT_TRUE(handle.has_value()) << handle.error().describe();
  EXPECT_EQ(*handle, (PayloadHandle{1, n, *session_revision(t.slot, n)}));
  const auto view = payload_view(t.slot, *handle);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->text.find("DE89"), std::string::npos);
  EXPECT_EQ(view->text.find("anna@"), std::string::npos);
  // The IBAN and the mail address take one place each. No call here protects them, so the import
  // itself did.
  EXPECT_EQ(view->places, 2u);
  EXPECT_EQ(view->session, std::nullopt);
  EXPECT_EQ(store_revision(t.slot), 3u);  // building raises nothing
}

TEST(BuildPayload, KeepsSixteenAndRefusesStaleAndUnknownHandles) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  EXPECT_EQ(build_payload(t.slot, n).error(), ApiError(api_error::NothingToSend{}));
  EXPECT_EQ(build_payload(t.slot, n + 1).error(), invalid_session());
  ASSERT_TRUE(import_text(t.slot, n, "Vertrag").has_value());
  std::vector<PayloadHandle> handles;
  for (int i = 0; i < 17; ++i) handles.push_back(*build_payload(t.slot, n));
  EXPECT_EQ(handles.back().payload, 17u);
  // Numbers start at 1, so handles[0] is payload 1, pushed out by the seventeenth build, and
  // handles[1] is payload 2, now the oldest kept.
  EXPECT_EQ(payload_view(t.slot, handles[0]).error(), ApiError(api_error::InvalidHandle{}));
  EXPECT_TRUE(payload_view(t.slot, handles[1]).has_value());

  const std::uint32_t built_at = handles[1].revision;
  ASSERT_TRUE(import_text(t.slot, n, "Vertrag neu").has_value());
  const std::uint32_t now = *session_revision(t.slot, n);
  EXPECT_EQ(payload_view(t.slot, handles[1]).error(), ApiError(api_error::StalePayload{now, built_at}));
  PayloadHandle wrong = handles[1];
  wrong.session = n + 1;
  // The copied handle is stale as well, so this error shows that the session is looked up before
  // the revision is compared.
  EXPECT_EQ(payload_view(t.slot, wrong).error(), invalid_session());
}

TEST(SetQuestion, ValuesProtectedInTheDocumentStandAsTheirTokens) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  ASSERT_TRUE(import_text(t.slot, n, "Mail an anna@example.org").has_value());
  const auto before = *session_revision(t.slot, n);
  const auto view = set_question(t.slot, n, "\xF0\x9F\x98\x80 Schreib ANNA@example.org");
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  ASSERT_EQ(view->marks.size(), 1u);
  const Mark& mark = view->marks[0];
  // Spans count UTF-16 units: the emoji takes 2, the space 1, "Schreib " 8, which gives 11, and
  // the address adds 16. In bytes the start would be 13.
  EXPECT_EQ(mark.span, (Span{11, 27}));
  EXPECT_EQ(mark.reason, kAlreadyProtectedReason);
  EXPECT_EQ(view->text, "\xF0\x9F\x98\x80 Schreib " + *mark.token);
  EXPECT_EQ(*session_revision(t.slot, n), before + 1);

  // A document without text sends its question alone.
  const auto m = open_session(t.slot, std::nullopt, "de");
  // A blank question is accepted when set and counts as nothing only when the payload is built.
  ASSERT_TRUE(set_question(t.slot, m, "  ").has_value());
  EXPECT_EQ(build_payload(t.slot, m).error(), ApiError(api_error::NothingToSend{}));
  ASSERT_TRUE(set_question(t.slot, m, "Wer ist das?").has_value());
  const auto handle = build_payload(t.slot, m);
  ASSERT_TRUE(handle.has_value());
  EXPECT_EQ(payload_view(t.slot, *handle)->text, "Wer ist das?");
}

}  // namespace
}  // namespace quillet
