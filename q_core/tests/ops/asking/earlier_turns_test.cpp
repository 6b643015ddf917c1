/*
 * These tests check what an ask takes along from the open conversation: the last exchange of the
 * current chat as text blocks, the tokens of that chat and the entry it is about. Each writes
 * turns into a real session file and then has the store read them back, so an open conversation
 * and an unlocked vault are needed for a result. Without them the result is empty and not an
 * error.
 */
#include "ops/asking/earlier_turns.h"

#include "ops/document/open_documents.h"
#include "support/test_store.h"
#include "ops/sessions/session_store.h"
#include "ops/document/keeping.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using testing::TestStore;

// A kept number of 0 stands for a turn about no kept entry; kept_is_chat has meaning only beside
// another number.
Turn turn(std::string request, std::string answer, std::vector<std::string> tokens,
          std::uint32_t chat = 1, std::uint32_t kept_number = 0, bool kept_is_chat = false) {
  Turn t;
  t.request = std::move(request);
  t.answer = std::move(answer);
  t.tokens = std::move(tokens);
  t.chat = chat;
  t.kept_number = kept_number;
  t.kept_is_chat = kept_is_chat;
  return t;
}

// A vault with conversation 1 open, its session file holding the turns.
void open_conversation_with(TestStore& t, std::vector<Turn> turns, std::uint32_t current_chat = 1) {
  t.create_vault();
  const auto n = open_session(t.slot, std::nullopt, "en");
  // The record is stored under the conversation that begins for document n, replacing its turns as
  // a whole. Failures come back as the step's result and are reported once below.
  auto made = t.step([&](Store& s) -> Result<void> {
    auto begun = begin_default_session(s, n);
    if (!begun) return fail(begun.error());
    SessionRecord record;
    record.turns = std::move(turns);
    record.current_chat = current_chat;
    return store_session(s, *begun, record);
  });
  ASSERT_TRUE(made.has_value()) << made.error().describe();
}

TEST(EarlierTurns, TheLastTurnOfTheOpenChatBecomesItsBlocks) {
  struct Case {
    const char* name;
    std::vector<Turn> turns;
    std::uint32_t current_chat;
    EarlierTurns expected;
  };
  // Only the last turn gives blocks, while tokens come from every turn of the chat, each listed
  // once: {T2, T3} and {T3, T2} give {T2, T3}. An answer of white space counts as none. Of a
  // document's payload only what follows the last request heading is taken, so "old" is dropped.
  // The kept entry is the first one other than 0 in the chat: 0, 3, 5 gives 3.
  const Case cases[] = {
      {"no turns yet", {}, 1, {}},
      {"a last turn without an answer gives one block",
       {turn("first?", "one", {"T1"}), turn("second?", " \n", {"T2"})},
       1,
       {{"--- Earlier request ---\nsecond?"}, {"T1", "T2"}, std::nullopt}},
      {"a turn from a document payload gives what follows its request line",
       {turn("Contract of T1\n\n--- Request ---\nold\n\n--- Request ---\nwho is T1?\n", "T1 is a person",
             {"T1"}, 1, 4, false)},
       1,
       {{"--- Earlier request ---\nwho is T1?\n", "--- Earlier answer ---\nT1 is a person"},
        {"T1"},
        KeptRef{1, 4, KeptKind::Document}}},
      {"a turn without request gives its answer alone", {turn("", "hello", {})}, 1,
       {{"--- Earlier answer ---\nhello"}, {}, std::nullopt}},
      {"turns of other chats do not count",
       {turn("a", "b", {"T1"}, 1, 2, true), turn("c", "d", {"T2", "T3"}, 2), turn("e", "f", {"T3", "T2"}, 2, 0),
        turn("g", "h", {"T4"}, 1)},
       2,
       {{"--- Earlier request ---\ne", "--- Earlier answer ---\nf"}, {"T2", "T3"}, std::nullopt}},
      {"the first turn about a kept entry names it",
       {turn("a", "b", {}, 1, 0), turn("c", "d", {}, 1, 3, true), turn("e", "f", {}, 1, 5, false)},
       1,
       {{"--- Earlier request ---\ne", "--- Earlier answer ---\nf"}, {}, KeptRef{1, 3, KeptKind::Chat}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    open_conversation_with(t, c.turns, c.current_chat);
    const auto earlier = t.step([](Store& s) { return earlier_turns(s); });
    ASSERT_TRUE(earlier.has_value()) << earlier.error().describe();
    EXPECT_EQ(*earlier, c.expected);
  }
}

TEST(EarlierTurns, NothingWithoutAnOpenConversationTheVaultHolds) {
  struct Case {
    const char* name;
    bool lock;
    bool forget_entry;
    bool close;
    std::optional<std::uint32_t> open_after;
  };
  // A locked vault cannot show whether the conversation still exists, so it stays open for the
  // next unlock; only an unlocked vault without the entry closes it.
  const Case cases[] = {
      {"none open", false, false, true, std::nullopt},
      {"a locked vault keeps it open", true, false, false, 1u},
      {"an entry gone from the unlocked vault closes it", false, true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    open_conversation_with(t, {turn("q", "a", {"T1"})});
    if (c.forget_entry) t.teach([](VaultModel& m) { m.sessions.clear(); });
    if (c.lock) t.lock_vault();
    if (c.close) t.step([](Store& s) { s.open_conversation.reset(); });
    const auto earlier = t.step([](Store& s) { return earlier_turns(s); });
    ASSERT_TRUE(earlier.has_value());
    EXPECT_EQ(*earlier, EarlierTurns{});
    // Read after the call and not before, since looking for earlier turns must not leave a deleted
    // conversation open.
    EXPECT_EQ(t.step([](Store& s) { return s.open_conversation; }), c.open_after);
  }
}

}  // namespace
}  // namespace quillet
