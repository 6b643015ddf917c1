/*
 * Checks how session records pass between memory and their files when two instances of the program
 * share one data directory. Each TestStore stands for one instance with its own in-memory store
 * and cache, and share_data_dir points a second one at the first one's vault. A store succeeds
 * only while the file is still as this instance last knew it, so the tests interleave loads and
 * writes from both sides and then compare the file's bytes. The order matters: the vault must
 * exist before it is shared, and what an instance has read decides what it may write.
 */
#include "ops/sessions/session_store.h"

#include "ops/sessions/chats.h"
#include "ops/sessions/conversations.h"
#include "ops/conversation_entries.h"
#include "support/test_store.h"
#include "vault/session_file.h"
#include "ops/document/begin_and_enter.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

// Another instance of the program over the same data directory, unlocked.
void share_data_dir(TestStore& other, const TestStore& first) {
  // The first store must have created its vault already, because the move is followed by an unlock
  // of what lies there. A failed ASSERT here leaves only this helper, so the calling test runs on
  // with an unshared store.
  auto moved = other.step([&](Store& s) { return s.vault.move_vault_to_data_dir(first.dir.path()); });
  ASSERT_TRUE(moved.has_value()) << moved.error().describe();
  auto unlocked = other.step([](Store& s) { return s.vault.unlock_vault(SecretText("passphrase")); });
  ASSERT_TRUE(unlocked.has_value()) << unlocked.error().describe();
}

// Gives 0 when the conversation could not be begun; the failure is recorded, but the test goes on
// with that number.
std::uint32_t begun(TestStore& t, std::string_view name) {
  auto row = conversation_begin(name, std::nullopt, t.slot);
  EXPECT_TRUE(row.has_value()) << row.error().describe();
  return row ? row->number : 0;
}

TEST(SessionStore, TheCacheHoldsTheBytesLastReadOrWrittenOrThatThereWereNone) {
  TestStore t;
  t.create_vault();
  // An entry without a file reads as none, and the cache says "absent".
  auto number = t.step([](Store& s) { return begin_session_entry(s.vault, "Vertrag", std::nullopt, std::nullopt); });
  ASSERT_TRUE(number.has_value());
  // An ASSERT inside the step returns from the lambda alone, so later statements of the test body
  // would still run.
  t.step([&](Store& s) {
    auto loaded = load_session(s, *number);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(loaded->has_value());
    ASSERT_TRUE(s.session_cache.contains(*number));
    EXPECT_FALSE(s.session_cache.at(*number).has_value());

    SessionRecord record;
    record.current_chat = 5;
    ASSERT_TRUE(store_session(s, *number, record).has_value());
    // Reading the file back independently shows that the cache holds exactly the bytes that went
    // to disk, not merely an equal record.
    const std::string on_disk = testing::read_file(session_file_path(t.dir.path(), *number));
    ASSERT_TRUE(s.session_cache.at(*number).has_value());
    const auto& cached = *s.session_cache.at(*number);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cached.data()), cached.size()), on_disk);
    EXPECT_EQ(load_session(s, *number)->value().current_chat, 5u);
  });
}

// A record handed over whole is what the next load gives while the file is
// still as written, without opening it again; whatever else happened to the
// file or to a record taken out, a load gives what the file holds.
TEST(SessionStore, ARecordKeptWholeIsLoadedOnlyWhileTheFileIsAsWritten) {
  enum class Then { nothing, changedInMemory, rewrittenElsewhere, removed };
  struct Case {
    const char* name;
    Then then;
    std::optional<std::uint32_t> loads;  // the current chat read back
  };
  const Case cases[] = {
      {"nothing happened", Then::nothing, 5},
      {"the record taken out and changed, not stored", Then::changedInMemory, 5},
      {"another instance rewrote the file", Then::rewrittenElsewhere, 6},
      {"the file went", Then::removed, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore a;
    a.create_vault();
    const std::uint32_t n = begun(a, "Vertrag");
    a.step([&](Store& s) {
      // A missing file loads as an empty optional, so value_or starts from a blank record in that
      // case.
      SessionRecord record = load_session(s, n).value().value_or(SessionRecord{});
      record.current_chat = 5;
      // Moving the record in is the "handed over whole" case: the store can keep this very object
      // for the next load.
      ASSERT_TRUE(store_session(s, n, std::move(record)).has_value());
    });
    switch (c.then) {
      case Then::nothing: break;
      case Then::changedInMemory:
        // The 9 goes into the record this load handed out and is dropped with it. The next load
        // must still give 5, so a change made without a store may not leak into what is kept.
        a.step([&](Store& s) { load_session(s, n).value()->current_chat = 9; });
        break;
      case Then::rewrittenElsewhere: {
        TestStore b;
        share_data_dir(b, a);
        // Ending the chat raises the current chat by one, so 6 shows that b started from the 5
        // that a had written. Instance a is told nothing and has to notice from the file itself.
        ASSERT_EQ(end_the_chat(n, b.slot).value(), 6u);
        break;
      }
      case Then::removed: std::filesystem::remove(session_file_path(a.dir.path(), n)); break;
    }
    a.step([&](Store& s) {
      const auto loaded = load_session(s, n);
      ASSERT_TRUE(loaded.has_value()) << loaded.error().describe();
      // Both outcomes become one optional, so a removed file is expected as "no record" and not as
      // an error.
      EXPECT_EQ(loaded->has_value() ? std::optional((*loaded)->current_chat) : std::nullopt, c.loads);
    });
  }
}

TEST(SessionStore, RefusesWhatItCannotKeep) {
  struct Case {
    const char* name;
    bool data_dir;
    bool vault;
    std::uint32_t conversation;
    ApiError error;
  };
  // Each row gets one step further than the one before: no directory, then a directory without a
  // vault, then an unlocked vault in which number 7 was never begun. The last two are refused with
  // the same error.
  const Case cases[] = {
      {"no data directory", false, false, 1,
       payload_refused("there is no data directory to keep a session in")},
      {"no vault", true, false, 1, api_error::VaultLocked{}},
      {"no such conversation", true, true, 7, api_error::VaultLocked{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    if (c.data_dir) t.use_data_dir();
    if (c.vault) t.create_vault();
    t.step([&](Store& s) {
      // Loading is not refused in these states; it succeeds with no record. Only storing reports
      // why nothing can be kept.
      EXPECT_EQ(load_session(s, c.conversation).value(), std::nullopt);
      EXPECT_EQ(store_session(s, c.conversation, SessionRecord{}).error(), c.error);
    });
    // The refusal has to come before anything is created on disk, so not even the directory for
    // the files may be left behind.
    EXPECT_FALSE(std::filesystem::exists(t.dir / "sessions"));
  }
}

TEST(SessionStore, AFileAnotherInstanceRewroteIsNotOverwritten) {
  TestStore a;
  a.create_vault();
  const std::uint32_t n = begun(a, "Vertrag");
  TestStore b;
  share_data_dir(b, a);

  // After this load, a knows the file as it was before b's write. That knowledge is what the later
  // store is measured against.
  a.step([&](Store& s) { ASSERT_TRUE(load_session(s, n).has_value()); });
  ASSERT_EQ(end_the_chat(n, b.slot).value(), 2u);
  const std::string written_by_b = testing::read_file(session_file_path(a.dir.path(), n));

  SessionRecord mine;
  // The 9 differs from the 2 that b wrote, so an overwrite would show in the final byte
  // comparison.
  mine.current_chat = 9;
  a.step([&](Store& s) {
    EXPECT_EQ(store_session(s, n, mine).error(), ApiError(api_error::SessionChangedElsewhere{}));
  });
  EXPECT_EQ(testing::read_file(session_file_path(a.dir.path(), n)), written_by_b);
  // Once read again, this instance works on what the other one left.
  EXPECT_EQ(end_the_chat(n, a.slot).value(), 3u);
}

TEST(SessionStore, AFileThatAppearedWithoutThisInstanceKnowingIsNotOverwritten) {
  TestStore t;
  t.create_vault();
  auto number = t.step([](Store& s) { return begin_session_entry(s.vault, "Vertrag", std::nullopt, std::nullopt); });
  ASSERT_TRUE(number.has_value());
  // The entry was begun without a file, so the directory may not exist yet and is made by hand.
  // Nothing is loaded before the store: this instance has no bytes on record for the number, and a
  // file found there must count as somebody else's.
  std::filesystem::create_directories(t.dir / "sessions");
  testing::write_file(session_file_path(t.dir.path(), *number), "not ours");
  t.step([&](Store& s) {
    EXPECT_EQ(store_session(s, *number, SessionRecord{}).error(),
              ApiError(api_error::SessionChangedElsewhere{}));
  });
  EXPECT_EQ(testing::read_file(session_file_path(t.dir.path(), *number)), "not ours");
}

TEST(SessionStore, ANumberAnotherInstanceTookIsNotBegunAgain) {
  TestStore a;
  a.create_vault();
  TestStore b;
  share_data_dir(b, a);
  // Sharing came first, so a unlocked its own view of the vault while it held no conversations. It
  // does not learn of b's new one and would pick the same number for its next.
  const std::uint32_t theirs = begun(b, "Theirs");
  const std::string their_file = testing::read_file(session_file_path(a.dir.path(), theirs));

  EXPECT_EQ(conversation_begin("Mine", std::nullopt, a.slot).error(),
            ApiError(api_error::SessionChangedElsewhere{}));
  EXPECT_EQ(testing::read_file(session_file_path(a.dir.path(), theirs)), their_file);
  // A refused begin must leave no trace in memory either: no conversation is open and no entry is
  // left that would point at b's file.
  a.step([](Store& s) {
    EXPECT_EQ(s.open_conversation, std::nullopt);
    EXPECT_TRUE(s.vault.model()->sessions.empty());
  });
}

}  // namespace
}  // namespace quillet
