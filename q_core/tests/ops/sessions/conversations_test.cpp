/*
 * Runs conversations from beginning to forgetting against a store in a temporary directory: names,
 * packs, chats, turns, session files and the link to an open document. A conversation has an entry
 * in the vault and, once something is written, a file under sessions/; many tests set the two
 * apart on purpose to see which one an answer comes from. The store also remembers which
 * conversation is open, and new documents are kept there. For that reason the later tests break
 * files, block writes or lock the vault and then check which conversation is left open.
 */
#include "ops/sessions/conversations.h"

#include "ops/sessions/chats.h"
#include "ops/sessions/session_name.h"
#include "ops/sessions/session_store.h"
#include "ops/sessions/turns.h"
#include "ops/conversation_entries.h"
#include "ops/document/open_documents.h"
#include "support/test_store.h"
#include "vault/session_file.h"
#include "ops/document/keeping.h"
#include "ops/document/begin_and_enter.h"
#include "ops/document/import.h"
#include "ops/taught/vault_lifecycle.h"
#include "bytes/stored_bytes.h"
#include "crypto/keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quillet {
namespace {

using testing::TestStore;

// The largest 32-bit number; one more would wrap round to 0.
constexpr std::uint32_t kLast = 4294967295u;

// Besides adding the entry, this makes the new conversation the open one, which many tests below
// rely on. On failure it records the error and returns 0 without stopping the caller.
std::uint32_t begun(TestStore& t, std::string_view name,
                    std::optional<std::uint32_t> document = std::nullopt) {
  auto row = conversation_begin(name, document, t.slot);
  EXPECT_TRUE(row.has_value()) << row.error().describe();
  return row ? row->number : 0;
}

// A conversation the vault holds that has no session file yet.
std::uint32_t without_file(TestStore& t) {
  // begin_session_entry is handed the vault alone, so it neither writes a session file nor changes
  // which conversation the store has open.
  auto number = t.step([](Store& s) { return begin_session_entry(s.vault, "Leer", std::nullopt, std::nullopt); });
  EXPECT_TRUE(number.has_value());
  return number.value_or(0);
}

// The text is put straight into the open document. Going through import_text would also keep the
// document in a conversation, which these tests don't want.
std::uint32_t document_with(TestStore& t, std::string pack, std::string text) {
  const auto n = open_session(t.slot, std::nullopt, std::move(pack));
  t.step([&](Store& s) { s.open_documents.at(n).text = std::move(text); });
  return n;
}

// The turn has a request and an empty answer. ASSERT_TRUE needs a void function and leaves only
// this helper, so the calling test runs on after a failure.
void record(TestStore& t, std::uint32_t conversation, std::string request) {
  auto count = t.step([&](Store& s) {
    return record_turn(s, conversation, std::move(request), "", {}, turn_via::Pasted{},
                       turn_document::Typed{}, std::nullopt);
  });
  ASSERT_TRUE(count.has_value()) << count.error().describe();
}

// Every file under sessions/ with its bytes.
std::map<std::string, std::string> sessions_folder(const TestStore& t) {
  std::map<std::string, std::string> files;
  // The folder need not exist yet, and directory_iterator throws on a missing one. No folder
  // therefore reads as no files.
  if (!std::filesystem::exists(t.dir / "sessions")) return files;
  for (const auto& f : std::filesystem::directory_iterator(t.dir / "sessions"))
    files[f.path().filename().string()] = testing::read_file(f.path());
  return files;
}

// White space at either end goes, and a run of it inside becomes one plain space: the tab, space
// and tab between "Anna" and "Berg" shrink to a single space. This holds for Unicode spaces too.
// If nothing remains, the name is refused.
TEST(SessionName, TidiesWhiteSpaceAndRefusesABlankName) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {"padded and spaced", "  Anna   Berg  ", "Anna Berg"},
      {"tabs and line feeds", "\tAnna\t \tBerg\n", "Anna Berg"},
      {"a no-break and an ideographic space", "\u00A0Anna\u3000Berg", "Anna Berg"},
      {"one word", "Vertrag", "Vertrag"},
      {"empty", "", std::nullopt},
      {"spaces only", "   ", std::nullopt},
      {"tabs and line feeds only", "\t\n \r", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto name = session_name(c.text);
    if (c.stored) {
      EXPECT_EQ(name.value(), *c.stored);
    } else {
      EXPECT_EQ(name.error(), input_refused(std::string(kBlankSessionName)));
    }
  }
}

// Beginning and renaming tidy and refuse names alike. The refused begin leaves no entry behind, so
// one row is listed at the end, and the conversation begun first is still the open one.
TEST(Conversations, BeginStoresTheTidyNameAndRefusesABlankOne) {
  TestStore t;
  t.create_vault();
  const auto row = conversation_begin(" \tVertrag   Berg ", std::nullopt, t.slot);
  ASSERT_TRUE(row.has_value()) << row.error().describe();
  EXPECT_EQ(row->name, "Vertrag Berg");
  EXPECT_EQ(row->exchanges, 0u);
  EXPECT_EQ(conversation_begin("   ", std::nullopt, t.slot).error(),
            input_refused(std::string(kBlankSessionName)));
  EXPECT_EQ(conversation_rename(row->number, "\t", t.slot).error(),
            input_refused(std::string(kBlankSessionName)));
  ASSERT_TRUE(conversation_rename(row->number, " Neu  Name", t.slot).has_value());
  const auto rows = conversations(t.slot);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Neu Name");
  EXPECT_EQ(conversation_open(t.slot), row->number);
  EXPECT_TRUE(std::filesystem::exists(session_file_path(t.dir.path(), row->number)));
}

// With the vault locked, calls that only read fall back to an empty or default answer, while calls
// that would write report the lock. Entering says there is no such session, since the entry cannot
// be looked up.
TEST(Conversations, WithTheVaultLocked) {
  TestStore t;
  t.create_vault();
  const std::uint32_t n = begun(t, "Vertrag");
  record(t, n, "Frage");
  t.lock_vault();  // the open conversation stays set, as after an auto-lock

  EXPECT_TRUE(conversations(t.slot).empty());
  // The store still has its open conversation set, but while the vault is locked none is reported.
  EXPECT_EQ(conversation_open(t.slot), std::nullopt);
  EXPECT_EQ(the_open_chat(n, t.slot).value(), 1u);
  EXPECT_EQ(end_the_chat(n, t.slot).error(), ApiError(api_error::VaultLocked{}));
  EXPECT_EQ(conversation_record("Frage", "", turn_via::Pasted{}, turn_document::Typed{}, t.slot).error(),
            ApiError(api_error::VaultLocked{}));
  EXPECT_TRUE(conversation_turns(n, std::nullopt, t.slot).value().empty());
  EXPECT_EQ(conversation_enter(n, std::nullopt, t.slot).error(), payload_refused("there is no session 1"));
  // Now no conversation is open and the vault is locked as well. The error changes from the lock
  // to the missing conversation, so that check comes first.
  t.step([](Store& s) { s.open_conversation.reset(); });
  EXPECT_EQ(conversation_record("Frage", "", turn_via::Pasted{}, turn_document::Typed{}, t.slot).error(),
            payload_refused("there is no session open to write to"));
}

// Reading the chat number or the turns creates no file. Ending the chat is what writes it, with
// the number moved from 1 to 2.
TEST(Chats, AConversationWithoutAFileIsAtChatOne) {
  TestStore t;
  t.create_vault();
  const std::uint32_t n = without_file(t);
  EXPECT_EQ(the_open_chat(n, t.slot).value(), 1u);
  EXPECT_TRUE(conversation_turns(n, std::nullopt, t.slot).value().empty());
  EXPECT_FALSE(std::filesystem::exists(session_file_path(t.dir.path(), n)));
  EXPECT_EQ(end_the_chat(n, t.slot).value(), 2u);
  EXPECT_TRUE(std::filesystem::exists(session_file_path(t.dir.path(), n)));
  EXPECT_EQ(the_open_chat(n, t.slot).value(), 2u);
}

TEST(Chats, TheLastChatNumberStays) {
  TestStore t;
  t.create_vault();
  const std::uint32_t n = begun(t, "Vertrag");
  // A record at the last number is stored directly, as ending chats one by one would never get
  // there in a test. Ending the chat then returns the same number instead of wrapping to 0.
  SessionRecord at_last;
  at_last.current_chat = kLast;
  t.step([&](Store& s) { ASSERT_TRUE(store_session(s, n, at_last).has_value()); });
  EXPECT_EQ(end_the_chat(n, t.slot).value(), kLast);
  EXPECT_EQ(the_open_chat(n, t.slot).value(), kLast);
}

TEST(Conversations, ANumberThatNamesNoConversation) {
  TestStore t;
  t.create_vault();
  begun(t, "Vertrag");
  EXPECT_EQ(the_open_chat(9, t.slot).value(), 1u);
  EXPECT_TRUE(conversation_turns(9, std::nullopt, t.slot).value().empty());
  EXPECT_EQ(end_the_chat(9, t.slot).error(), ApiError(api_error::VaultLocked{}));
  EXPECT_EQ(conversation_enter(9, std::nullopt, t.slot).error(), payload_refused("there is no session 9"));
  EXPECT_EQ(conversation_rename(9, "X", t.slot).error(), payload_refused("there is no session 9"));
  EXPECT_EQ(conversation_forget(9, t.slot).error(), payload_refused("there is no session 9"));
  // None of the calls refused above has touched the open conversation.
  EXPECT_EQ(conversation_open(t.slot), 1u);
}

// The code has to match exactly, with no folding of case, trimming or cutting off a region. A
// language counts as known even if it has no pack, as "fi" shows.
TEST(Conversations, SetPackTakesOnlyTheCodesOfKnownLanguages) {
  struct Case {
    const char* name;
    std::string pack;
    bool taken;
  };
  const Case cases[] = {
      {"a language without a pack", "fi", true},
      {"a language with a pack", "de", true},
      {"upper case", "DE", false},
      {"a trailing space", "de ", false},
      {"a region", "de-DE", false},
      {"empty", "", false},
  };
  TestStore t;
  t.create_vault();
  const std::uint32_t n = begun(t, "Vertrag");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto set = conversation_set_pack(n, c.pack, t.slot);
    if (c.taken) {
      ASSERT_TRUE(set.has_value()) << set.error().describe();
      EXPECT_EQ(conversations(t.slot).at(0).pack, c.pack);
    } else {
      // The error quotes the code as it was given, so a trailing space stays visible between the
      // quotation marks.
      EXPECT_EQ(set.error(), not_found("\u00AB" + c.pack + "\u00BB is not a language this build knows"));
    }
  }
}

TEST(Conversations, ForgettingTheOpenConversationClearsIt) {
  TestStore t;
  t.create_vault();
  const std::uint32_t first = begun(t, "Erste");
  const std::uint32_t second = begun(t, "Zweite");
  ASSERT_EQ(conversation_open(t.slot), second);

  // The conversation that is not open goes first, which shows that the open one survives it. The
  // returned value is the forgotten conversation's name.
  EXPECT_EQ(conversation_forget(first, t.slot).value(), "Erste");
  EXPECT_EQ(conversation_open(t.slot), second);
  EXPECT_EQ(conversation_forget(second, t.slot).value(), "Zweite");
  EXPECT_EQ(conversation_open(t.slot), std::nullopt);
  // Forgetting removes the session files along with the vault's entries.
  EXPECT_TRUE(sessions_folder(t).empty());
  EXPECT_TRUE(conversations(t.slot).empty());
  // Numbers are not given again.
  EXPECT_EQ(begun(t, "Dritte"), 3u);
}

// A write of a conversation cut short leaves its temporary file; forgetting
// the conversation takes that too, and leaves every other conversation's.
TEST(Conversations, ForgettingAConversationTakesWhatACutWriteLeftOfIt) {
  TestStore t;
  t.create_vault();
  const std::uint32_t first = begun(t, "Erste");
  const std::uint32_t second = begun(t, "Zweite");
  testing::write_file(session_temporary_path(t.dir.path(), first), "cut short");
  testing::write_file(session_temporary_path(t.dir.path(), second), "cut short");

  ASSERT_TRUE(conversation_forget(first, t.slot).has_value());
  const auto left = sessions_folder(t);
  // The literal file names hold because a new vault numbers its conversations from 1. A temporary
  // file has the name of the session file with ".new" added.
  EXPECT_FALSE(left.contains("1.qs"));
  EXPECT_FALSE(left.contains("1.qs.new"));
  EXPECT_TRUE(left.contains("2.qs"));
  EXPECT_TRUE(left.contains("2.qs.new"));
}

TEST(Conversations, ListsEveryConversationWithItsTurns) {
  TestStore t;
  t.create_vault();
  const std::uint32_t first = begun(t, "Erste");
  record(t, first, "eins");
  record(t, first, "zwei");
  const std::uint32_t second = begun(t, "Zweite");
  ASSERT_TRUE(conversation_set_pack(second, "sv", t.slot).has_value());
  // A file that does not open counts no turns and fails nothing.
  testing::write_file(session_file_path(t.dir.path(), second), "broken");
  const std::uint32_t third = without_file(t);

  const auto rows = conversations(t.slot);
  ASSERT_EQ(rows.size(), 3u);
  // The creation time is copied from the row under test, so it is not checked here. The 2 is the
  // number of recorded turns.
  EXPECT_EQ(rows[0], (ConversationRow{first, "Erste", rows[0].created, 2, 0, std::nullopt}));
  // The pack "sv" is still listed although the file cannot be read: it comes from the vault's
  // entry, only the turns come from the file.
  EXPECT_EQ(rows[1], (ConversationRow{second, "Zweite", rows[1].created, 0, 0, "sv"}));
  EXPECT_EQ(rows[2].number, third);
}

// A run lasts as long as one Store, so a second TestStore over the same directory stands for a
// restart. The first entry of a run starts a new chat if the current one has turns; entering again
// in that run does not.
TEST(Conversations, EnteringRenewsTheChatOnlyOnTheFirstEntryOfARun) {
  TestStore t;
  t.create_vault();
  const std::uint32_t n = begun(t, "Vertrag");
  record(t, n, "eins");
  // Begun in this run: already renewed.
  const auto row = conversation_enter(n, std::nullopt, t.slot);
  ASSERT_TRUE(row.has_value()) << row.error().describe();
  EXPECT_EQ(row->exchanges, 1u);
  EXPECT_EQ(conversation_enter(n, std::nullopt, t.slot)->number, n);
  // Two entries in the run that began the conversation leave it at chat 1, although it has a turn.
  EXPECT_EQ(the_open_chat(n, t.slot).value(), 1u);

  // The program starts again over the same directory.
  TestStore restarted;
  auto moved = restarted.step([&](Store& s) { return s.vault.move_vault_to_data_dir(t.dir.path()); });
  ASSERT_TRUE(moved.has_value());
  ASSERT_TRUE(restarted.step([](Store& s) { return s.vault.unlock_vault(SecretText("passphrase")); }).has_value());
  ASSERT_TRUE(conversation_enter(n, std::nullopt, restarted.slot).has_value());
  // The first entry after the restart finds the turn "eins" in chat 1 and moves on to chat 2. The
  // second entry leaves it there.
  EXPECT_EQ(the_open_chat(n, restarted.slot).value(), 2u);
  ASSERT_TRUE(conversation_enter(n, std::nullopt, restarted.slot).has_value());
  EXPECT_EQ(the_open_chat(n, restarted.slot).value(), 2u);

  // A chat without turns is not renewed on a first entry either.
  TestStore again;
  ASSERT_TRUE(again.step([&](Store& s) { return s.vault.move_vault_to_data_dir(t.dir.path()); }).has_value());
  ASSERT_TRUE(again.step([](Store& s) { return s.vault.unlock_vault(SecretText("passphrase")); }).has_value());
  ASSERT_TRUE(conversation_enter(n, std::nullopt, again.slot).has_value());
  // Chat 2 has no turns yet, so a third run keeps using it instead of moving to 3.
  EXPECT_EQ(the_open_chat(n, again.slot).value(), 2u);

  // Changed by another instance since the first read it, the file is read
  // again when the first enters it once more; its chat is not renewed again.
  record(restarted, n, "zwei");
  const auto reread = conversation_enter(n, std::nullopt, t.slot);
  ASSERT_TRUE(reread.has_value()) << reread.error().describe();
  // The first store had read one turn at chat 1. Two turns and chat 2 can only come from reading
  // the file again.
  EXPECT_EQ(reread->exchanges, 2u);
  EXPECT_EQ(the_open_chat(n, t.slot).value(), 2u);
}

// An open document that has text must be named when a conversation begins. The empty document
// opened beside it does not count: the error names only the one with text.
TEST(Conversations, BeginningWithoutTheOpenDocumentCreatesNothing) {
  TestStore t;
  t.create_vault();
  begun(t, "Vorher");
  document_with(t, "de", "");
  const auto with_text = document_with(t, "de", "Vertrag mit Anna");
  const auto files_before = sessions_folder(t);
  // Comparing bytes also catches a vault that was saved again without visible change. The refusal
  // has to come before the first write.
  const std::string vault_before = testing::read_file(t.dir / "vault.qv");

  EXPECT_EQ(conversation_begin("Neu", std::nullopt, t.slot).error(),
            ApiError(api_error::SessionWithoutItsDocument{
                "a document is open (bench " + std::to_string(with_text) +
                ") and this call did not name it, so its protected names could not be moved "
                "into the new session"}));
  EXPECT_EQ(sessions_folder(t), files_before);
  EXPECT_EQ(testing::read_file(t.dir / "vault.qv"), vault_before);
  EXPECT_EQ(conversation_open(t.slot), 1u);
}

// A number that names no open document is not refused. The conversation begins as if none had been
// given, with nothing moved into it.
TEST(Conversations, ADocumentNamedButNotOpenGivesNeitherMarkerNorPack) {
  TestStore t;
  t.create_vault();
  const auto row = conversation_begin("Neu", 42, t.slot);
  ASSERT_TRUE(row.has_value()) << row.error().describe();
  EXPECT_EQ(row->pack, std::nullopt);
  EXPECT_EQ(row->moved, 0u);
  t.step([](Store& s) { EXPECT_FALSE(s.vault.model()->sessions.at(0).document_marker.has_value()); });
}

// The answer has three states: true or false when a conversation and the document are both open,
// and no value when either is missing.
TEST(Conversations, TheDocumentMatchesTheConversationBegunFromIt) {
  TestStore t;
  t.create_vault();
  const auto d = document_with(t, "de", "Vertrag mit Anna");
  EXPECT_EQ(conversation_document_matches(d, t.slot), std::nullopt);  // nothing open
  const auto row = conversation_begin("Vertrag", d, t.slot);
  ASSERT_TRUE(row.has_value()) << row.error().describe();
  EXPECT_EQ(row->pack, "de");
  EXPECT_EQ(conversation_document_matches(d, t.slot), true);
  // This has to run before the next document is opened, which could take that very number.
  EXPECT_EQ(conversation_document_matches(d + 1, t.slot), std::nullopt);  // not open
  const auto other = document_with(t, "de", "Ein anderer Text");
  EXPECT_EQ(conversation_document_matches(other, t.slot), false);
}

// The name is a word in the language of the document's pack followed by the conversation's number.
// Packs without a word of their own, and no pack at all, fall back to "Session".
TEST(Conversations, ADefaultConversationIsNamedByTheDocumentsPack) {
  struct Case {
    const char* name;
    std::string pack;
    std::string stored;
  };
  const Case cases[] = {
      {"German", "de", "Sitzung 3"},
      {"Arabic", "ar", "\u062C\u0644\u0633\u0629 3"},
      {"English", "en", "Session 3"},
      {"Swedish", "sv", "Session 3"},
      {"French", "fr", "Session 3"},
      {"no pack", "", "Session 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    // Two conversations come first, so the default one gets number 3 and its name must show that
    // number.
    begun(t, "Eins");
    begun(t, "Zwei");
    const auto d = document_with(t, c.pack, "");
    const auto number = t.step([&](Store& s) { return begin_default_session(s, d); });
    ASSERT_TRUE(number.has_value()) << number.error().describe();
    EXPECT_EQ(*number, 3u);
    EXPECT_EQ(conversations(t.slot).at(2).name, c.stored);
    EXPECT_EQ(conversation_open(t.slot), 3u);
  }
}

void put_session_file(TestStore& t, std::uint32_t conversation, std::string_view content) {
  // A conversation made by without_file may not have a sessions folder yet, and writing into a
  // missing folder would fail.
  std::filesystem::create_directories(t.dir / "sessions");
  testing::write_file(session_file_path(t.dir.path(), conversation), content);
}

// A session file sealed under the conversation's key around the given
// plain bytes.
void put_sealed(TestStore& t, std::uint32_t conversation, std::span<const std::byte> plain) {
  // The seal uses the subkey that session files are sealed with, so the file opens properly and
  // only its content can be the reason for a refusal.
  const SecretKey key = t.step([&](Store& s) { return session_entry(s.vault, conversation)->key; });
  auto sealed = seal(derive_subkey(key, KeyPurpose::SessionSeal), plain);
  ASSERT_TRUE(sealed.has_value());
  put_session_file(t, conversation, std::string_view(reinterpret_cast<const char*>(sealed->data()), sealed->size()));
}

// One byte of the conversation's session file changed, as a failing disk or
// another program might: the file can no longer be opened.
void flip_a_byte(TestStore& t, std::uint32_t conversation) {
  const auto file = session_file_path(t.dir.path(), conversation);
  std::string bytes = testing::read_file(file);
  ASSERT_FALSE(bytes.empty());
  // An exclusive or with 1 changes the byte whatever it was, and the file keeps its length.
  bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
  testing::write_file(file, bytes);
}

// A new document is kept in the open conversation, or begins one: its
// import fails when that cannot be written or read.
Result<KeptRef> a_new_document_imported(TestStore& t) {
  // The result names the conversation the document ended up in, which is how callers learn where
  // new documents go.
  const auto n = open_session(t.slot, std::nullopt, "de");
  auto imported = import_text(t.slot, n, "Mail an anna@example.org");
  if (!imported) return fail(imported.error());
  return t.step([&](Store& s) { return s.open_documents.at(n).kept_at; });
}

// A conversation that cannot be opened does not stay open in place of the
// one open before: every document to come would be refused with it. Its
// entry stays listed.
TEST(Conversations, ARefusedConversationLeavesTheOneOpenBeforeOpen) {
  struct Case {
    const char* name;
    // The refused call, and the conversation it refused.
    std::function<std::pair<Result<ConversationRow>, std::uint32_t>(TestStore&)> refused;
  };
  const Case cases[] = {
      {"entering one whose file is damaged",
       [](TestStore& t) {
         const auto m = without_file(t);
         put_session_file(t, m, "not a session");
         return std::pair{conversation_enter(m, std::nullopt, t.slot), m};
       }},
      {"entering one of a newer format",
       [](TestStore& t) {
         const auto m = without_file(t);
         // The file carries a format number one above the known one, followed by a few bytes under
         // a valid seal. The refusal therefore rests on the format and not on damage.
         StoredWriter newer;
         newer.u16(kSessionFormat + 1);
         newer.u32(0);
         put_sealed(t, m, newer.bytes());
         return std::pair{conversation_enter(m, std::nullopt, t.slot), m};
       }},
      {"entered again after a change",
       [](TestStore& t) {
         // Beginning "Eins" makes it the open conversation, so the earlier one is noted first and
         // entered again before the damage. "Eins" was already read in this run; the changed file
         // must still be read anew and refused.
         const std::uint32_t before = t.step([](Store& s) { return *s.open_conversation; });
         const auto m = begun(t, "Eins");
         record(t, m, "eins");
         EXPECT_TRUE(conversation_enter(before, std::nullopt, t.slot).has_value());
         flip_a_byte(t, m);
         return std::pair{conversation_enter(m, std::nullopt, t.slot), m};
       }},
      {"beginning one whose file cannot be written",
       [](TestStore& t) {
         // A refused begin returns no number, so the one it will use is read beforehand.
         const auto m = t.step([](Store& s) { return s.vault.model()->next_session_number; });
         // The failure is tied to the session file's name, so the vault can still store the entry.
         // It is cleared before returning, or it would stay set for the import that follows.
         t.files.fail_at(testing::FileStep::Write, std::to_string(m) + ".qs");
         auto begun = conversation_begin("Neu", std::nullopt, t.slot);
         t.files.clear();
         return std::pair{std::move(begun), m};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    const std::uint32_t before = begun(t, "Vorher");
    const auto [refused, m] = c.refused(t);
    EXPECT_FALSE(refused.has_value());
    EXPECT_EQ(conversation_open(t.slot), before);
    const auto rows = conversations(t.slot);
    // The refused conversation remains listed in each case, including the one whose beginning
    // failed at the file.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const ConversationRow& r) { return r.number == m; }));
    const auto kept = a_new_document_imported(t);
    EXPECT_TRUE(kept.has_value()) << kept.error().describe();
    if (kept) {
      // The new document lands in the conversation that was open before, which proves that the
      // store can still write there.
      EXPECT_EQ(kept->session, before);
    }
  }
}

// The conversation open at a lock is entered again after the unlock; when
// it can no longer be read, none stays open, and a new document begins one.
TEST(Conversations, AResumeThatIsRefusedLeavesNoneOpen) {
  struct Case {
    const char* name;
    // The conversation to resume, made unreadable by the time of the unlock.
    std::function<std::uint32_t(TestStore&)> spoilt;
  };
  const Case cases[] = {
      {"not entered in this run",
       [](TestStore& t) {
         const auto m = without_file(t);
         put_session_file(t, m, "not a session");
         // TestStore's own lock only locks the vault, so the conversation to resume is set by hand
         // here.
         t.step([&](Store& s) { s.conversation_to_resume = m; });
         t.lock_vault();
         return m;
       }},
      {"entered before the lock",
       [](TestStore& t) {
         const auto m = begun(t, "Eins");
         record(t, m, "eins");
         EXPECT_TRUE(conversation_enter(m, std::nullopt, t.slot).has_value());
         // This case locks through the operation itself, with nothing set by hand. The byte is
         // flipped after the lock, so that entering before it still reads a good file.
         vault_lock(t.slot);
         flip_a_byte(t, m);
         return m;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestStore t;
    t.create_vault();
    const std::uint32_t m = c.spoilt(t);
    // The unlock succeeds even though the conversation cannot be resumed; a damaged file must not
    // keep the user out of the vault.
    ASSERT_TRUE(vault_unlock_with_passphrase(SecretText("passphrase"), t.slot).has_value());
    EXPECT_EQ(conversation_open(t.slot), std::nullopt);
    const auto kept = a_new_document_imported(t);
    ASSERT_TRUE(kept.has_value()) << kept.error().describe();
    // With none open, the import begins a conversation of its own instead of failing on the
    // damaged one.
    EXPECT_NE(kept->session, m);
  }
}

}  // namespace
}  // namespace quillet
