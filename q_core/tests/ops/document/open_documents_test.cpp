/*
 * Checks the life of an open document: how it gets its number and revision, how it is closed, and
 * how it is kept in a conversation. Keeping depends on the naming of its tokens, which starts out
 * random and is replaced by ensure_session_naming once a conversation is open. The tests therefore
 * begin a conversation first, then ask for its naming, then persist. Several of them edit the
 * bench directly inside slot.run to reach a state without going through import or protect.
 */
#include "ops/document/open_documents.h"

#include "ops/conversation_entries.h"
#include "ops/document/import.h"
#include "support/test_store.h"
#include "ops/sessions/conversations.h"
#include "ops/document/keeping.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

TEST(OpenDocuments, NumbersFollowEachOtherAndCloseOnce) {
  TestStore t;
  EXPECT_EQ(open_session(t.slot, std::nullopt, "de"), 1u);
  // Neither the profile nor the pack code is checked on opening; both are stored as given.
  EXPECT_EQ(open_session(t.slot, std::string("any profile"), "not a pack"), 2u);
  t.slot.run([](Store& s) {
    const Bench& second = s.open_documents.at(2);
    EXPECT_EQ(second.pack, "not a pack");
    EXPECT_EQ(second.profile, "any profile");
    EXPECT_EQ(second.naming.name_space.size(), 4u);
    // A missing value key marks the random naming. The tests below tell the two namings apart by
    // this field.
    EXPECT_FALSE(second.naming.value_key.has_value());
    EXPECT_EQ(second.kept_at.kind, KeptKind::NotKept);
    EXPECT_EQ(second.scan_origin, ScanOrigin::NotScanned);
  });
  EXPECT_EQ(session_revision(t.slot, 1), 1u);
  EXPECT_TRUE(close_session(t.slot, 1).has_value());
  // Closing a second time is refused in the same way as a number that was never given.
  EXPECT_EQ(close_session(t.slot, 1).error(), invalid_session());
  EXPECT_EQ(session_revision(t.slot, 1).error(), invalid_session());
  // Closing document 1 leaves document 2 and its revision alone.
  EXPECT_EQ(session_revision(t.slot, 2), 1u);
  EXPECT_EQ(open_session(t.slot, std::nullopt, "de"), 3u);  // a closed number is not given again
  EXPECT_EQ(store_revision(t.slot), 1u);
}

TEST(OpenDocuments, ImportAndScanRaiseTheDocumentsRevision) {
  TestStore t;
  const auto n = open_session(t.slot, std::nullopt, "de");
  ASSERT_TRUE(import_text(t.slot, n, "Mail an anna@example.org").has_value());
  EXPECT_EQ(session_revision(t.slot, n), 3u);  // the text put in, then the scan
}

TEST(OpenDocuments, PersistingRemembersWordsOnlyUnderAConversationsNaming) {
  struct Case {
    const char* name;
    bool in_conversation;
    std::size_t remembered;
  };
  const Case cases[] = {{"random naming: the vault's words untouched", false, 0},
                        {"conversation naming: every word but the answer page's", true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    const auto n = open_session(t.slot, std::nullopt, "de");
    if (c.in_conversation) {
      // Beginning the conversation from document n and then asking for its naming is what puts the
      // document under that naming; the other branch does neither for n.
      t.slot.run([&](Store& s) { ASSERT_TRUE(begin_default_session(s, n).has_value()); });
      ensure_session_naming(t.slot, n);
    } else {
      // Begun without the document, which keeps naming its tokens at random.
      t.slot.run([&](Store& s) { ASSERT_TRUE(begin_session(s, "Vertrag", std::nullopt).has_value()); });
    }
    t.slot.run([&](Store& s) {
      Bench& b = s.open_documents.at(n);
      b.text = "Anna";
      insert_token(b.tokens, "__Q_AB12_PERSON_1A2B__", TokenEntry{.value = "Anna", .kind = Kind::Person});
      // This value must not reach the vault's words. With "Anna" beside it in the token table, one
      // remembered word shows that this one was passed over.
      insert_token(b.tokens, "__Q_AB12_CUSTOM_FFFF__", TokenEntry{.value = "Quillet-svara", .kind = Kind::Custom});
      b.protections.push_back({"__Q_AB12_PERSON_1A2B__", 0, 4});
    });
    persist_bench_locked(t.slot, n);
    t.slot.run([&](Store& s) {
      EXPECT_FALSE(s.last_error.has_value());
      // The remembered words are the vault's exemptions. They stay empty under random naming, even
      // though the same two tokens are in the table.
      const auto& words = s.vault.model()->exemptions;
      ASSERT_EQ(words.size(), c.remembered);
      if (!words.empty()) {
        EXPECT_EQ(words[0].text, "Anna");
      }
      // The document is kept all the same, as the conversation's first chat.
      EXPECT_EQ(s.open_documents.at(n).kept_at.kind, KeptKind::Chat);
      EXPECT_EQ(s.open_documents.at(n).kept_at.entry, 1u);
    });
  }
}

TEST(OpenDocuments, PersistingRecordsAFailureToKeepAsTheLastError) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "de");
  ASSERT_TRUE(import_text(t.slot, n, "Vertrag").has_value());
  // Another process's file where the conversation's session file must go.
  std::filesystem::remove(t.dir / "sessions" / "1.qs");
  // A directory under the name of the session file makes writing that file fail. The regular file
  // had to go first, as a directory cannot be made where a file stands.
  std::filesystem::create_directory(t.dir / "sessions" / "1.qs");
  const auto before = store_revision(t.slot);
  persist_bench_locked(t.slot, n);
  t.slot.run([&](Store& s) {
    ASSERT_TRUE(s.last_error.has_value());
    // The failure raises the store's revision by one as well, so whoever watches the revision gets
    // to see the error.
    EXPECT_EQ(s.revision, before + 1);
    EXPECT_EQ(s.open_documents.at(n).text, "Vertrag");  // the change stays
  });
  // With the directory gone the next attempt succeeds, and that success clears the recorded error.
  std::filesystem::remove(t.dir / "sessions" / "1.qs");
  persist_bench_locked(t.slot, n);
  t.slot.run([](Store& s) { EXPECT_FALSE(s.last_error.has_value()); });
}

TEST(OpenDocuments, SessionNamingReplacesTheRandomOneOnceAndKeepsMintedTokens) {
  TestStore t;
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "de");
  ensure_session_naming(t.slot, n);  // no conversation open: nothing happens
  t.slot.run([&](Store& s) {
    Bench& b = s.open_documents.at(n);
    // Still the random naming, as the call above found no conversation to take a naming from.
    EXPECT_FALSE(b.naming.value_key.has_value());
    insert_token(b.tokens, "__Q_AB12_PERSON_1A2B__", TokenEntry{.value = "Anna"});
    // Begun without the document, so its tokens are not moved into the naming.
    ASSERT_TRUE(begin_session(s, "Vertrag", std::nullopt).has_value());
  });
  ensure_session_naming(t.slot, n);
  t.slot.run([&](Store& s) {
    const Bench& b = s.open_documents.at(n);
    // The naming is derived from the vault and the conversation's number, here 1, so asking again
    // gives the same name space to compare with.
    const auto expected = session_naming(s.vault, 1);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(b.naming.name_space, expected->name_space);
    EXPECT_TRUE(b.naming.value_key.has_value());
    // A token made under the old naming stays in the table, so text that already carries it can
    // still be resolved.
    EXPECT_TRUE(b.tokens.contains("__Q_AB12_PERSON_1A2B__"));
  });
}

}  // namespace
}  // namespace quillet
