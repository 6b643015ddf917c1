/*
 * These tests drive the path of a pasted answer: a document's text becomes a payload, the handle
 * of that payload lets an answer in, and the answer is then read back as the AI wrote it, with
 * values restored, or as a snapshot among its neighbours. Ingesting needs a payload built
 * beforehand, and restoring needs that payload again later, so the order of build, ingest and view
 * matters throughout. Where a conversation is open, an ingested answer also becomes a turn in its
 * session file, and the tests read both places to see that they agree.
 */
#include "ops/asking/answers.h"

#include "ops/asking/payloads.h"
#include "ops/document/request.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "vault/session_file.h"
#include "support/entered_value.h"
#include "support/open_text.h"
#include "support/test_store.h"
#include "ops/sessions/session_store.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillet {
namespace {

using testing::bench_of;
using testing::enter_value;
using testing::open_text;
using testing::TestStore;

using testing::kAlpha;
using testing::kBeta;

// Reads the session file through the store, not the open document, so it shows what was recorded.
// A load that fails and a conversation without a record both give an empty list, but only the
// failed load fails the test here.
std::vector<Turn> turns_of(TestStore& t, std::uint32_t conversation) {
  return t.step([&](Store& s) {
    auto record = load_session(s, conversation);
    EXPECT_TRUE(record.has_value());
    return record && *record ? (*record)->turns : std::vector<Turn>{};
  });
}

// A document with text in conversation 1 of an unlocked vault, and the
// handle of its payload.
struct InConversation {
  InConversation() {
    t.create_vault();
    n = open_session(t.slot, std::nullopt, "en");
    // The text has to be in before the payload is built, since the handle stands for the payload
    // as it was at that moment.
    EXPECT_TRUE(import_text(t.slot, n, "Contract").has_value());
    handle = *build_payload(t.slot, n);
  }
  TestStore t;
  std::uint32_t n = 0;
  PayloadHandle handle;
};

TEST(IngestAnswer, EachAnswerIsKeptUnderTheNextNumberAndRecordsItsTurn) {
  InConversation c;
  const auto before = store_revision(c.t.slot);
  const auto document_revision = *session_revision(c.t.slot, c.n);
  EXPECT_EQ(ingest_answer(c.t.slot, c.handle, "first"), AnswerId{1});
  EXPECT_EQ(ingest_answer(c.t.slot, c.handle, "second", turn_via::Through{"openai", "gpt"}), AnswerId{2});
  // Each ingested answer raises the store's revision by exactly one, so two answers give before +
  // 2, while the document's own revision must not move.
  EXPECT_EQ(store_revision(c.t.slot), before + 2);
  EXPECT_EQ(*session_revision(c.t.slot, c.n), document_revision);  // the payload stays valid
  const Bench b = bench_of(c.t, c.n);
  ASSERT_EQ(b.answers.size(), 2u);
  EXPECT_EQ(b.answers.at(2), (BenchAnswer{"second", PayloadSession{1, "Session 1"}, 2, c.n, 1}));
  const auto turns = turns_of(c.t, 1);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].request, "Contract");
  EXPECT_EQ(turns[0].answer, "first");
  EXPECT_EQ(turns[0].via, TurnVia(turn_via::Pasted{}));
  EXPECT_EQ(turns[0].document, TurnDocument(turn_document::Typed{}));
  // The turn points at the same kept entry the open document is saved under, which ties the
  // recorded request to its document.
  EXPECT_EQ(turns[0].kept_number, b.kept_at.entry);
  EXPECT_EQ(turns[1].via, TurnVia(turn_via::Through{"openai", "gpt"}));
}

TEST(IngestAnswer, TheHandleIsCheckedAgainstItsPayloadOnly) {
  InConversation c;
  ASSERT_TRUE(set_question(c.t.slot, c.n, "and now?").has_value());  // the document moves on
  EXPECT_EQ(ingest_answer(c.t.slot, c.handle, "late"), AnswerId{1});

  // Each refusal starts from a fresh copy of the good handle with one field changed, so each error
  // has a single cause.
  PayloadHandle other = c.handle;
  other.revision += 1;
  // The error carries the payload's own revision first and the one the handle claimed second.
  EXPECT_EQ(ingest_answer(c.t.slot, other, "x").error(),
            ApiError(api_error::StalePayload{c.handle.revision, other.revision}));
  other = c.handle;
  other.payload = 9;
  EXPECT_EQ(ingest_answer(c.t.slot, other, "x").error(), ApiError(api_error::InvalidHandle{}));
  other = c.handle;
  other.session = c.n + 1;
  EXPECT_EQ(ingest_answer(c.t.slot, other, "x").error(), invalid_session());
  // Only "late" is there: none of the three refused calls left an answer behind.
  EXPECT_EQ(bench_of(c.t, c.n).answers.size(), 1u);
}

TEST(IngestAnswer, AChatTakenOutRecordsNoRequestAndANamedDocumentItsName) {
  InConversation c;
  // The name and the payload's origin are written straight into the open document, after the
  // payload was built, so the handle stays valid while ingesting sees a chat from a named
  // document.
  c.t.step([&](Store& s) {
    Bench& b = s.open_documents.at(c.n);
    b.name = "contract.txt";
    b.payloads.at(c.handle.payload).origin = PayloadOrigin::Chat;
  });
  ASSERT_TRUE(ingest_answer(c.t.slot, c.handle, "answer").has_value());
  const auto turns = turns_of(c.t, 1);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].request, "");
  EXPECT_EQ(turns[0].document, TurnDocument(turn_document::Named{"contract.txt"}));
}

TEST(IngestAnswer, WithoutAConversationNoTurnIsRecorded) {
  TestStore t;
  const auto n = open_text(t, "Contract");
  const auto handle = *build_payload(t.slot, n);
  EXPECT_EQ(ingest_answer(t.slot, handle, "fine"), AnswerId{1});
  // With no conversation the answer is still numbered and can be viewed; it just carries no
  // conversation to record a turn in.
  EXPECT_EQ(bench_of(t, n).answers.at(1).conversation, std::nullopt);
  EXPECT_EQ(*restored_view(t.slot, n, 1), (std::vector<Segment>{{"fine", Piece::Words}}));
}

TEST(IngestAnswer, ATurnThatCannotBeRecordedKeepsNoAnswer) {
  InConversation c;
  // Overwriting the session file makes the turn impossible to record. A pasted answer is then
  // refused as a whole, so document and session file never disagree about it; the user still has
  // the text to paste again.
  std::ofstream(session_file_path(c.t.dir.path(), 1), std::ios::binary | std::ios::trunc) << "broken";
  EXPECT_FALSE(ingest_answer(c.t.slot, c.handle, "lost").has_value());
  EXPECT_TRUE(bench_of(c.t, c.n).answers.empty());
}

TEST(RestoredView, OnlyTheTokensThePayloadCarriedAreRestored) {
  TestStore t;
  // The document text is empty, so the question alone decides which tokens the payload carries:
  // "Anna" is in it and "Bert" is not.
  const auto n = open_text(t, "");
  enter_value(t, n, kAlpha, "Anna");
  enter_value(t, n, kBeta, "Bert");
  ASSERT_TRUE(set_question(t.slot, n, "who is Anna?").has_value());
  const auto handle = *build_payload(t.slot, n);
  ASSERT_TRUE(ingest_answer(t.slot, handle, std::string(kAlpha) + " knows " + kBeta).has_value());
  // Both tokens belong to the document, but the payload carried only the first. The second
  // therefore stays as the token itself, marked unresolved, and its value is not revealed to an
  // answer that was never given it.
  const std::vector<Segment> expected{{"Anna", Piece::Restored}, {" knows ", Piece::Words}, {kBeta, Piece::Unresolved}};
  EXPECT_EQ(*restored_view(t.slot, n, 1), expected);
  const auto snap = answer_snapshot(t.slot, n, 1);
  ASSERT_TRUE(snap.has_value()) << snap.error().describe();
  EXPECT_EQ(snap->unresolved, std::vector<std::string>{kBeta});
}

TEST(AnswerViews, RefuseWhatTheDocumentDoesNotHold) {
  TestStore t;
  const auto n = open_text(t, "Contract");
  const auto handle = *build_payload(t.slot, n);
  ASSERT_TRUE(ingest_answer(t.slot, handle, "kept").has_value());
  struct Case {
    const char* name;
    std::uint32_t document;
    std::uint32_t answer;
    ApiError error;
  };
  // Answer numbers start at 1 and only one answer exists, so 0 and 2 lie just outside the range on
  // either side.
  const Case cases[] = {
      {"answer 0", n, 0, api_error::UnknownToken{}},
      {"an answer not given", n, 2, api_error::UnknownToken{}},
      {"a document not open", n + 1, 1, invalid_session()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ai_view(t.slot, c.document, c.answer).error(), c.error);
    EXPECT_EQ(restored_view(t.slot, c.document, c.answer).error(), c.error);
    EXPECT_EQ(answer_snapshot(t.slot, c.document, c.answer).error(), c.error);
  }
  EXPECT_EQ(*ai_view(t.slot, n, 1), "kept");

  // Once sixteen newer payloads are built, the answer can no longer be restored.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(build_payload(t.slot, n).has_value());
  EXPECT_EQ(restored_view(t.slot, n, 1).error(), ApiError(api_error::InvalidHandle{}));
  EXPECT_EQ(answer_snapshot(t.slot, n, 1).error(), ApiError(api_error::InvalidHandle{}));
  // The AI's text is stored with the answer and needs no payload, so it outlives the restored
  // views.
  EXPECT_EQ(*ai_view(t.slot, n, 1), "kept");
}

TEST(AnswerSnapshot, PlacesTheAnswerAmongItsNeighbours) {
  TestStore t;
  const auto n = open_text(t, "Contract");
  const auto handle = *build_payload(t.slot, n);
  ASSERT_TRUE(ingest_answer(t.slot, handle, "one").has_value());
  auto only = answer_snapshot(t.slot, n, 1);
  ASSERT_TRUE(only.has_value());
  // A lone answer is at position 1 of 1 and has neither a previous nor a next number.
  EXPECT_EQ(*only, (AnswerSnapshot{store_revision(t.slot), 1, 1, 1, std::nullopt, std::nullopt,
                                   {{"one", Piece::Words}}, "one", {}}));
  ASSERT_TRUE(ingest_answer(t.slot, handle, "two").has_value());
  ASSERT_TRUE(ingest_answer(t.slot, handle, "three").has_value());
  const auto middle = answer_snapshot(t.slot, n, 2);
  ASSERT_TRUE(middle.has_value());
  EXPECT_EQ(middle->position, 2u);
  EXPECT_EQ(middle->count, 3u);
  // Neighbours are given as answer numbers, here 1 and 3 around answer 2.
  EXPECT_EQ(middle->previous, 1u);
  EXPECT_EQ(middle->next, 3u);
  EXPECT_EQ(middle->ai_text, "two");
}

TEST(RestoredView, AnAnswerOfADeletedConversationIsRefusedWhileTheVaultIsUnlocked) {
  InConversation c;
  // The rename comes before the answer is ingested and the deletion after it. The refusal can
  // still quote the name once the vault has no such entry, so the name has to be held outside the
  // vault's session list.
  c.t.teach([](VaultModel& m) { m.sessions.at(0).name = "\xD8\xB9\xD9\x82\xD8\xAF"; });
  ASSERT_TRUE(ingest_answer(c.t.slot, c.handle, "answer").has_value());
  c.t.teach([](VaultModel& m) { m.sessions.clear(); });
  const ApiError refusal = payload_refused(
      "this answer was taken in the session \u00AB\u2068\xD8\xB9\xD9\x82\xD8\xAF\u2069\u00BB, which has "
      "been deleted. Its key was destroyed with it, so nothing can be unprotected from it again.");
  EXPECT_EQ(restored_view(c.t.slot, c.n, 1).error(), refusal);
  EXPECT_EQ(answer_snapshot(c.t.slot, c.n, 1).error(), refusal);
  EXPECT_EQ(*ai_view(c.t.slot, c.n, 1), "answer");
  // A locked vault cannot tell that the conversation is gone, so the same view is given again. The
  // answer holds no token, which makes it one segment of plain words.
  c.t.lock_vault();
  EXPECT_EQ(*restored_view(c.t.slot, c.n, 1), (std::vector<Segment>{{"answer", Piece::Words}}));
}

}  // namespace
}  // namespace quillet
