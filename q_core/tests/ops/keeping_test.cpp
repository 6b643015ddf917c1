/*
 * Drives keep_in_session, begin_default_session and conversation_enter against a TestStore. Each
 * test looks at the store in memory, meaning the open conversation and the document's kept
 * reference, and two of them also read the session record back through load_session. Where a vault
 * is wanted it is created first; open_session then yields n, the key of the document in
 * open_documents, and the steps on it run inside t.slot.run.
 */
#include "ops/conversation/keeping.h"

#include "ops/conversation/sessions.h"
#include "ops/import.h"
#include "ops/open_documents.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

// A load that fails is reported as a test failure here and also comes back as nullopt. A load that
// succeeds but finds no record gives nullopt without a failure, so callers have to check or
// dereference the result themselves.
std::optional<SessionRecord> record_of(TestStore& t, std::uint32_t conversation) {
  return t.slot.run([&](Store& s) -> std::optional<SessionRecord> {
    auto loaded = load_session(s, conversation);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? *loaded : std::nullopt;
  });
}

TEST(KeepInSession, AnImportIsKeptAsTheFirstDocumentOfANewConversation) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "de");
  // Nothing in this test calls keep_in_session: the import does the keeping, and opens the
  // conversation, on its own.
  ASSERT_TRUE(import_text(t.slot, n, "Mail an anna@example.org").has_value());
  t.slot.run([&](Store& s) {
    EXPECT_EQ(s.open_conversation, 1u);
    EXPECT_EQ(s.vault.model()->sessions.at(0).name, "Sitzung 1");
    EXPECT_EQ(s.open_documents.at(n).kept, (KeptRef{1, 1, KeptRef::kChat}));
    EXPECT_FALSE(s.last_error.has_value());
  });
  auto record = record_of(t, 1);
  ASSERT_TRUE(record.has_value());
  ASSERT_EQ(record->kept.size(), 1u);
  // A copy, not a reference, because record is assigned again further down and the old time is
  // still needed then.
  const KeptEntry first = record->kept[0];
  EXPECT_EQ(first.number, 1u);
  EXPECT_TRUE(first.is_chat);  // imported without a file name
  EXPECT_EQ(first.text, "Mail an anna@example.org");
  ASSERT_EQ(first.marks.size(), 1u);
  // "Mail an " takes offsets 0 to 7, so the address starts at 8; it is 16 characters long, which
  // puts the exclusive end at 24.
  EXPECT_EQ(first.marks[0].start, 8u);
  EXPECT_EQ(first.marks[0].end, 24u);
  EXPECT_EQ(first.marks[0].rule, "email");
  // Chats and documents are numbered by separate counters: the chat took number 1 and moved its
  // counter to 2, while the document counter stays at 1.
  EXPECT_EQ(record->next_kept_chat, 2u);
  EXPECT_EQ(record->next_kept_document, 1u);

  // Kept again: the same entry, its first time unchanged.
  t.clock.set_unix(1'800'000'000);
  ASSERT_TRUE(import_text(t.slot, n, "Nur Text").has_value());
  record = record_of(t, 1);
  ASSERT_EQ(record->kept.size(), 1u);
  EXPECT_EQ(record->kept[0].text, "Nur Text");
  EXPECT_EQ(record->kept[0].time, first.time);
}

TEST(KeepInSession, KeepsNothingWhereThereIsNothingToKeepOrNoVault) {
  struct Case {
    const char* name;
    bool vault;
    bool locked;
    std::string text;
    bool hand_in_request;
    // Expected both for the document's kept reference and for whether a conversation was opened.
    bool kept;
  };
  const Case cases[] = {
      {"no vault", false, false, "Vertrag", false, false},
      {"a locked vault", true, true, "Vertrag", false, false},
      {"blank text", true, false, " \n", false, false},
      {"blank text, a place of the question protected by hand", true, false, "", true, true},
      {"text", true, false, "Vertrag", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    if (c.vault) t.create_vault();
    if (c.locked) t.lock_vault();
    const auto n = open_session(t.slot, std::nullopt, "en");
    t.slot.run([&](Store& s) {
      Bench& b = s.open_documents.at(n);
      // The text is set on the document directly, since import_text would already have kept it
      // before the call under test.
      b.text = c.text;
      if (c.hand_in_request) b.request_protections.push_back({"__Q_AB12_PERSON_1A2B__", 0, 4, "selected by you", 1, true, false, Scope::Once, Source::ByHand});
      // Having nothing to keep, or nowhere to keep it, counts as success; only the state checked
      // below tells the cases apart.
      EXPECT_TRUE(keep_in_session(s, n).has_value());
      EXPECT_EQ(s.open_documents.at(n).kept.kind != KeptRef::kNotKept, c.kept);
      EXPECT_EQ(s.open_conversation.has_value(), c.kept);
    });
  }
}

TEST(KeepInSession, ADocumentMovesToTheConversationOpenNow) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "en");
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    b.text = "Vertrag";
    // With a name the document is kept as kDocument, where the nameless import in the first test
    // became kChat.
    b.name = "vertrag.txt";
    ASSERT_TRUE(keep_in_session(s, n).has_value());
    EXPECT_EQ(b.kept, (KeptRef{1, 1, KeptRef::kDocument}));
    // The first keep opened conversation 1 by itself, so this one becomes conversation 2 and is
    // the open one from here on.
    ASSERT_TRUE(begin_default_session(s, n).has_value());
    EXPECT_EQ(s.vault.model()->sessions.at(1).name, "Session 2");
    ASSERT_TRUE(keep_in_session(s, n).has_value());
    // Entry numbers count per conversation: the document is number 1 again in conversation 2.
    EXPECT_EQ(b.kept, (KeptRef{2, 1, KeptRef::kDocument}));
  });
  // A move, not a copy: the old record still exists but has lost its entry.
  EXPECT_TRUE(record_of(t, 1)->kept.empty());
  EXPECT_EQ(record_of(t, 2)->kept.size(), 1u);
}

TEST(ConversationEnter, OpensAConversationTheVaultHolds) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "en");
  t.slot.run([&](Store& s) {
    ASSERT_TRUE(begin_default_session(s, n).has_value());
    // begin_default_session left conversation 1 open; clearing that makes the later check prove
    // that conversation_enter opened it.
    s.open_conversation.reset();
    const auto row = conversation_enter(s, 1, std::nullopt);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, "Session 1");
    EXPECT_EQ(row->exchanges, 0u);
    EXPECT_EQ(row->pack, "en");
    EXPECT_EQ(s.open_conversation, 1u);
    EXPECT_EQ(conversation_enter(s, 2, std::nullopt).error(), payload_refused("there is no session 2"));
  });
}

}  // namespace
}  // namespace quillet
