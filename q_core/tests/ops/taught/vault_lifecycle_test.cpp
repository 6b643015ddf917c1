/*
 * Takes the vault through creating, locking, unlocking, re-keying and moving between data
 * directories, checking the store's state in memory and, where it matters, the bytes left on disk.
 * A test points a TestStore's slot at a directory, calls the operations on that slot, then looks
 * inside the store through step(). Two stores on one directory stand in for two processes, and one
 * test forks a real second one. The values watched most are the revision, the open conversation
 * and the conversation to resume.
 */
#include "ops/taught/vault_lifecycle.h"

#include "support/temp_dir.h"
#include "support/test_store.h"
#include "ops/conversation_entries.h"
#include "ops/taught/entities.h"
#include "ops/document/begin_and_enter.h"
#include "ops/document/import.h"
#include "ops/document/kept_documents.h"
#include "ops/document/open_documents.h"
#include "ops/taught/settings.h"
#include "ops/vault_access.h"
#include "vault/session_file.h"
#include "vault/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testing::FileStep;
using testing::TempDir;
using testing::TestStore;

// Twenty-one plain characters, well past the minimum of eight, so tests about other things are not
// refused for its length.
const SecretText kPassphrase("correct horse battery");

// Repeats the piece whole, so a multi-byte character counts once each time: seven times "é" is
// seven characters in fourteen UTF-8 bytes. Zero times gives an empty string.
std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// ASSERT_TRUE returns from this helper alone: a failure is recorded, but the calling test runs on.
void enter_dir(TestStore& t, const std::filesystem::path& dir) {
  auto set = set_data_dir(dir.string(), t.slot);
  ASSERT_TRUE(set.has_value()) << set.error().describe();
}

// A data directory with an unlocked vault.
void create_in(TestStore& t, const std::filesystem::path& dir) {
  // The directory comes first, because the vault is made in whatever directory the slot is on at
  // that moment.
  enter_dir(t, dir);
  auto made = vault_create_with_passphrase(kPassphrase, t.slot);
  ASSERT_TRUE(made.has_value()) << made.error().describe();
}

// Reading through vault_read counts as an access, so it restarts the idle period, and it answers
// VaultLocked once that period has run out. The pointer leaves the step, so callers look at
// whether there is a value or at the error, not at the model behind it.
Result<const VaultModel*> read_vault(TestStore& t) {
  return t.step([](Store& s) { return vault_read(s.vault); });
}

// Copies the names while still inside the step, in the model's order. A vault that cannot be read
// gives an empty list, not a failure, so comparing with a non-empty list also proves that it was
// readable.
std::vector<std::string> identity_names(TestStore& t) {
  std::vector<std::string> out;
  t.step([&](Store& s) {
    if (auto model = vault_read(s.vault))
      for (const auto& i : (*model)->identities) out.push_back(i.name);
  });
  return out;
}

// Tests compare the revision before and after a call, not its absolute value, since the set-up
// calls move it too.
std::uint32_t revision(TestStore& t) { return store_revision(t.slot); }

TEST(VaultLifecycle, NewPassphrasesCountCharactersNotBytes) {
  struct Case {
    const char* name;
    std::string passphrase;
    bool accepted;
  };
  // The limit counts code points. Seven "é" fill fourteen bytes, which a count of bytes would let
  // through, and are refused. The letters outside the basic plane take four bytes each, 32 in all,
  // and eight of them are enough.
  const Case cases[] = {
      {"seven accented letters, fourteen bytes", repeat("é", 7), false},
      {"eight accented letters", repeat("é", 8), true},
      {"seven plain letters", "abcdefg", false},
      {"eight spaces, nothing trimmed", "        ", true},
      {"eight letters outside the basic plane", repeat("\U0001D49C", 8), true},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto checked = check_new_passphrase(SecretText(c.passphrase));
    if (c.accepted) {
      EXPECT_TRUE(checked.has_value());
    } else {
      EXPECT_EQ(checked.error(), input_refused("a vault passphrase needs at least eight characters"));
    }
  }
}

// Store a is destroyed at the end of its block, so whatever b finds later came from the file and
// not from memory.
TEST(VaultLifecycle, CreateUnlockAndRekeyAcrossStores) {
  TempDir dir;
  {
    TestStore a;
    enter_dir(a, dir.path());
    // A refused passphrase must leave no vault behind; otherwise the state would not be Absent and
    // the create below would be refused.
    EXPECT_EQ(vault_create_with_passphrase(SecretText(repeat("é", 7)), a.slot).error(),
              input_refused("a vault passphrase needs at least eight characters"));
    EXPECT_EQ(vault_state(a.slot), VaultState::Absent);
    const std::uint32_t before = revision(a);
    EXPECT_EQ(vault_create_with_passphrase(SecretText(repeat("é", 8)), a.slot),
              (VaultUnlockOutcome{0, 0}));
    // A create counts as one change, however many steps it takes inside.
    EXPECT_EQ(revision(a), before + 1);
    // The right passphrase does not turn a create into an unlock: a vault that exists is refused
    // either way.
    EXPECT_EQ(vault_create_with_passphrase(SecretText(repeat("é", 8)), a.slot).error(),
              ApiError(api_error::VaultAlreadyExists{}));

    // Two identities and three values, two for Anna and one for Berg AG, are where the outcome {2,
    // 3} below comes from.
    auto anna = create_entity(EntityKind::Person, "Anna", std::nullopt, a.slot);
    auto firm = create_entity(EntityKind::Company, "Berg AG", std::nullopt, a.slot);
    ASSERT_TRUE(anna && firm);
    ASSERT_TRUE(set_value(*anna, std::nullopt, Kind::Person, "Anna Berg", Policy::Always, a.slot));
    ASSERT_TRUE(set_value(*anna, std::nullopt, Kind::Email, "anna@example.org", Policy::Always, a.slot));
    ASSERT_TRUE(set_value(*firm, std::nullopt, Kind::Company, "Berg AG", Policy::Suggest, a.slot));
  }

  TestStore b;
  enter_dir(b, dir.path());
  EXPECT_EQ(vault_state(b.slot), VaultState::Locked);
  EXPECT_EQ(vault_create_with_passphrase(SecretText(repeat("é", 8)), b.slot).error(),
            ApiError(api_error::VaultAlreadyExists{}));
  EXPECT_EQ(vault_unlock_with_passphrase(SecretText("wrong passphrase"), b.slot).error(),
            ApiError(api_error::VaultAuthenticationFailed{}));
  // Taken after the failed attempt, so the difference of one belongs to the successful unlock
  // alone.
  const std::uint32_t before = revision(b);
  EXPECT_EQ(vault_unlock_with_passphrase(SecretText(repeat("é", 8)), b.slot),
            (VaultUnlockOutcome{2, 3}));
  EXPECT_EQ(revision(b), before + 1);

  // Re-keyed while locked: the file gets a new wrapping of the same key.
  vault_lock(b.slot);
  // Kept to show that a wrong old passphrase leaves the file's bytes as they were.
  const std::string file = testing::read_file(dir / "vault.qv");
  EXPECT_EQ(vault_change_passphrase(SecretText("wrong passphrase"), kPassphrase, b.slot).error(),
            ApiError(api_error::VaultAuthenticationFailed{}));
  EXPECT_EQ(testing::read_file(dir / "vault.qv"), file);
  // The old passphrase is right this time, so the refusal is about the new one: "short" has five
  // characters.
  EXPECT_EQ(vault_change_passphrase(SecretText(repeat("é", 8)), SecretText("short"), b.slot).error(),
            input_refused("a vault passphrase needs at least eight characters"));
  // A re-key while locked must neither unlock the vault nor raise the revision.
  const std::uint32_t unchanged = revision(b);
  ASSERT_TRUE(vault_change_passphrase(SecretText(repeat("é", 8)), kPassphrase, b.slot));
  EXPECT_EQ(revision(b), unchanged);
  EXPECT_EQ(vault_state(b.slot), VaultState::Locked);
  // The old passphrase has to stop working, while the new one opens the same content: {2, 3} and
  // both names again.
  EXPECT_EQ(vault_unlock_with_passphrase(SecretText(repeat("é", 8)), b.slot).error(),
            ApiError(api_error::VaultAuthenticationFailed{}));
  EXPECT_EQ(vault_unlock_with_passphrase(kPassphrase, b.slot), (VaultUnlockOutcome{2, 3}));
  EXPECT_EQ(identity_names(b), (std::vector<std::string>{"Anna", "Berg AG"}));
}

// The store has to accept the file it re-keyed itself as the one it knows. If it took that file
// for another's, the create after the re-key would be refused with VaultChangedElsewhere, as in
// the next test.
TEST(VaultLifecycle, UnlockedVaultIsRekeyedInPlace) {
  TempDir dir;
  TestStore t;
  create_in(t, dir.path());
  ASSERT_TRUE(create_entity(EntityKind::Client, "Acme", std::nullopt, t.slot));
  ASSERT_TRUE(vault_change_passphrase(kPassphrase, SecretText("another passphrase"), t.slot));
  EXPECT_EQ(vault_state(t.slot), VaultState::Unlocked);
  // Changes go on against the re-keyed file.
  ASSERT_TRUE(create_entity(EntityKind::Client, "Beta", std::nullopt, t.slot));
  // A fresh store has just the file to go by. {2, 0} shows that the client from before the re-key
  // and the one from after it can both be read with the new passphrase; neither has a value.
  TestStore reader;
  enter_dir(reader, dir.path());
  EXPECT_EQ(vault_unlock_with_passphrase(SecretText("another passphrase"), reader.slot),
            (VaultUnlockOutcome{2, 0}));
}

// An unlock while unlocked reads vault.qv again: what another process wrote
// since becomes this one's model; a wrong passphrase leaves it unlocked.
TEST(VaultLifecycle, UnlockingAgainReadsTheFileAgain) {
  TempDir dir;
  TestStore a;
  create_in(a, dir.path());
  {
    TestStore b;
    enter_dir(b, dir.path());
    ASSERT_TRUE(vault_unlock_with_passphrase(kPassphrase, b.slot));
    ASSERT_TRUE(create_entity(EntityKind::Client, "Acme", std::nullopt, b.slot));
  }
  // This store's model dates from before the other's write, so saving it would drop Acme. The
  // change is refused, and the store has to unlock again before it can write.
  EXPECT_EQ(create_entity(EntityKind::Client, "Beta", std::nullopt, a.slot).error(),
            ApiError(api_error::VaultChangedElsewhere{}));
  EXPECT_EQ(vault_unlock_with_passphrase(SecretText("wrong passphrase"), a.slot).error(),
            ApiError(api_error::VaultAuthenticationFailed{}));
  EXPECT_EQ(vault_state(a.slot), VaultState::Unlocked);
  // One identity, Acme, and not two: the refused Beta left nothing in the model. The same create
  // then succeeds, because the model now matches the file.
  EXPECT_EQ(vault_unlock_with_passphrase(kPassphrase, a.slot), (VaultUnlockOutcome{1, 0}));
  ASSERT_TRUE(create_entity(EntityKind::Client, "Beta", std::nullopt, a.slot));
  EXPECT_EQ(identity_names(a), (std::vector<std::string>{"Acme", "Beta"}));
}

// Two fields work as a pair. An explicit lock moves open_conversation to conversation_to_resume; a
// successful unlock moves it back and empties the second field.
TEST(VaultLifecycle, UnlockReentersTheConversationOpenAtTheLock) {
  TempDir dir;
  TestStore t;
  create_in(t, dir.path());
  auto conversation = t.step([](Store& s) {
    return begin_session_entry(s.vault, "Vertrag", std::nullopt, std::nullopt);
  });
  ASSERT_TRUE(conversation.has_value());
  // The field is set by hand, so the lock is tested without a document or an import taking part.
  t.step([&](Store& s) { s.open_conversation = *conversation; });

  const std::uint32_t before = revision(t);
  vault_lock(t.slot);
  EXPECT_EQ(revision(t), before + 1);
  t.step([&](Store& s) {
    EXPECT_EQ(s.open_conversation, std::nullopt);
    EXPECT_EQ(s.conversation_to_resume, *conversation);
  });
  ASSERT_TRUE(vault_unlock_with_passphrase(kPassphrase, t.slot));
  t.step([&](Store& s) {
    EXPECT_EQ(s.open_conversation, *conversation);
    EXPECT_EQ(s.conversation_to_resume, std::nullopt);
  });

  // An auto-lock parks nothing: the conversation stays open through it.
  t.clock.advance(15min + 1ns);
  // This test sets no period, so it is the store's starting period of fifteen minutes that has run
  // out, by one nanosecond.
  EXPECT_EQ(read_vault(t).error(), ApiError(api_error::VaultLocked{}));
  t.step([&](Store& s) {
    EXPECT_EQ(s.open_conversation, *conversation);
    EXPECT_EQ(s.conversation_to_resume, std::nullopt);
  });
  // This unlock finds nothing to resume, and must not close the open conversation because of that.
  ASSERT_TRUE(vault_unlock_with_passphrase(kPassphrase, t.slot));
  t.step([&](Store& s) { EXPECT_EQ(s.open_conversation, *conversation); });

  // A lock with nothing open clears an earlier conversation to resume.
  t.step([](Store& s) {
    // The 4 plays a leftover from an earlier lock. If a lock with nothing open left it standing,
    // the next unlock would try to resume a conversation that was not open at that lock.
    s.open_conversation.reset();
    s.conversation_to_resume = 4;
  });
  vault_lock(t.slot);
  t.step([](Store& s) { EXPECT_EQ(s.conversation_to_resume, std::nullopt); });
}

// Number 9 was never begun in this vault, so the lock sets aside a conversation the unlock cannot
// find. The unlock still succeeds with its usual counts, and both fields end empty, so the missing
// number is not tried again.
TEST(VaultLifecycle, UnlockStandsWhenTheConversationIsGone) {
  TempDir dir;
  TestStore t;
  create_in(t, dir.path());
  ASSERT_TRUE(create_entity(EntityKind::Client, "Acme", std::nullopt, t.slot));
  t.step([](Store& s) { s.open_conversation = 9; });
  vault_lock(t.slot);
  EXPECT_EQ(vault_unlock_with_passphrase(kPassphrase, t.slot), (VaultUnlockOutcome{1, 0}));
  t.step([](Store& s) {
    EXPECT_EQ(s.open_conversation, std::nullopt);
    EXPECT_EQ(s.conversation_to_resume, std::nullopt);
  });
}

// The vault locks when the idle time is greater than the period, not when it equals it: fifteen
// minutes exactly can still be read, one nanosecond more cannot.
TEST(VaultLifecycle, AutoLockComesOnlyAfterThePeriod) {
  struct Case {
    const char* name;
    std::uint32_t minutes;
    std::vector<std::chrono::nanoseconds> idle;  // an access after each
    bool unlocked;
  };
  // In the third row the gaps add up to 35 minutes, over twice the period, yet none is longer than
  // fifteen, so the vault stays open. Zero minutes turns the auto-lock off, even across a year.
  const Case cases[] = {
      {"exactly the period", 15, {15min}, true},
      {"one tick past the period", 15, {15min + 1ns}, false},
      {"each access restarts the period", 15, {10min, 10min, 15min}, true},
      {"never with zero minutes", 0, {24h * 365}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TestStore t;
    create_in(t, dir.path());
    t.step([&](Store& s) { s.vault.set_auto_lock_minutes(c.minutes); });
    // The null pointer just gives the Result something to hold at first; each row has at least one
    // gap, so the loop replaces it.
    Result<const VaultModel*> last = nullptr;
    for (auto idle : c.idle) {
      t.clock.advance(idle);
      last = read_vault(t);
    }
    EXPECT_EQ(last.has_value(), c.unlocked);
    if (!c.unlocked) {
      EXPECT_EQ(last.error(), ApiError(api_error::VaultLocked{}));
      // Asked after the refused read, to show that the vault itself is locked now and not just
      // that one access.
      EXPECT_EQ(vault_state(t.slot), VaultState::Locked);
    }
  }
}

// The literal rule keeps a change in memory when its write fails, and the
// next successful change writes it too: a change the user was told failed.
TEST(VaultLifecycle, FailedWriteLeavesNoChangeBehind) {
  // The new content is written to a file and then renamed into place. Failing at either step has
  // to take the change back from memory as well.
  const FileStep steps[] = {FileStep::Write, FileStep::Rename};
  for (FileStep step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    TempDir dir;
    TestStore t;
    create_in(t, dir.path());
    auto anna = create_entity(EntityKind::Person, "Anna", std::nullopt, t.slot);
    ASSERT_TRUE(anna);

    // Armed once Anna is stored, so the failure meets the write of her value and not her creation.
    t.files.fail_at(step);
    auto failed = set_value(*anna, std::nullopt, Kind::Person, "Anna Berg", Policy::Always, t.slot);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().is<api_error::StorageRefused>());
    t.files.clear();
    // Looks in the model in memory, the place where a change could linger after its write has
    // failed.
    auto found = t.step([](Store& s) { return value_spellings_in_vault(s.vault, "Anna Berg"); });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, std::nullopt);

    // This write succeeds and would take a lingering value to disk with it. Read back, {2, 0}
    // means Anna and Acme with no value; {2, 1} would mean that the failed change had come along.
    ASSERT_TRUE(create_entity(EntityKind::Client, "Acme", std::nullopt, t.slot));
    vault_lock(t.slot);
    EXPECT_EQ(vault_unlock_with_passphrase(kPassphrase, t.slot), (VaultUnlockOutcome{2, 0}));
  }
}

// Two pipes fix the order. The child unlocks and sends "u"; the parent then changes the vault and
// sends "g"; after that the child tries its own change. The child so holds a model older than the
// file, which is the case being tested.
TEST(VaultLifecycle, TwoProcessesDoNotOverwriteEachOther) {
  TempDir dir;
  std::uint32_t anna = 0;
  {
    // The set-up store is gone before the fork, so the child starts with the directory and Anna's
    // number but no copy of an unlocked store.
    TestStore setup;
    create_in(setup, dir.path());
    anna = *create_entity(EntityKind::Person, "Anna", std::nullopt, setup.slot);
  }
  int to_child[2], to_parent[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(to_parent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // B: unlocks, says so, waits for A's change, then tries its own.
    TestStore b;
    char signal = 0;
    const bool unlocked = set_data_dir(dir.path().string(), b.slot).has_value() &&
                          vault_unlock_with_passphrase(kPassphrase, b.slot).has_value();
    // The child reports through its exit status, since its test results would stay in its own
    // memory: 0 for the expected refusal, 1 for another outcome of the change, 2 when it could not
    // get that far. _exit runs no destructors, so the child's copies of the parent's objects, the
    // TempDir among them, are not torn down.
    if (!unlocked || ::write(to_parent[1], "u", 1) != 1 || ::read(to_child[0], &signal, 1) != 1)
      ::_exit(2);
    auto mine = set_value(anna, std::nullopt, Kind::Email, "b@example.org", Policy::Always, b.slot);
    ::_exit(!mine && mine.error() == ApiError(api_error::VaultChangedElsewhere{}) ? 0 : 1);
  }
  TestStore a;
  enter_dir(a, dir.path());
  ASSERT_TRUE(vault_unlock_with_passphrase(kPassphrase, a.slot));
  char signal = 0;
  // Blocks until the child has unlocked. Without this wait the parent's change could land first;
  // the child would then unlock the newer file, and its change would rightly be accepted.
  ASSERT_EQ(::read(to_parent[0], &signal, 1), 1);
  ASSERT_TRUE(set_value(anna, std::nullopt, Kind::Email, "a@example.org", Policy::Always, a.slot));
  // Read after the parent's change and before the child is let go, so these are the bytes a
  // refused change must leave in place.
  const std::string written = testing::read_file(dir / "vault.qv");
  ASSERT_EQ(::write(to_child[1], "g", 1), 1);
  int status = 0;
  // Also makes sure that the child's attempt is over before the file is compared.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process's change was not refused";
  EXPECT_EQ(testing::read_file(dir / "vault.qv"), written);
  for (int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]}) ::close(fd);
}

// Settings and vault state come from the directory entered, while open documents belong to the
// store and stay open across the move.
TEST(VaultLifecycle, SetDataDirReadsTheOtherDirectory) {
  TempDir dir;
  const auto other = dir / "other";
  std::filesystem::create_directories(other);
  FileSettings german = default_file_settings();
  german.ui_language = "de";
  // Written before the move, so finding German afterwards shows that set_data_dir reads the
  // settings itself.
  testing::write_file(other / "settings.qcfg", settings_file_text(german));

  TestStore t;
  create_in(t, dir / "first");
  t.step([](Store& s) {
    // The next number is put past the planted document's 2, so a document opened later could not
    // take the same number.
    s.next_document_number = 3;
    s.open_documents.emplace(2, open_bench(2, system_random()));
  });

  const std::uint32_t before = revision(t);
  enter_dir(t, other);
  EXPECT_EQ(revision(t), before);  // no last error to clear
  EXPECT_EQ(vault_state(t.slot), VaultState::Absent);
  t.step([&](Store& s) {
    EXPECT_EQ(s.vault.data_dir(), other);
    EXPECT_EQ(s.file_settings.settings, german);
    EXPECT_TRUE(s.open_documents.contains(2));
  });

  // Now there is an error to clear, so the move raises the revision by one, where the earlier move
  // left it alone.
  t.step([](Store& s) { s.last_error = ApiError(api_error::VaultLocked{}); });
  enter_dir(t, dir / "first");
  EXPECT_EQ(revision(t), before + 1);
  // The first vault was unlocked when the store left it. Coming back finds it locked, since a move
  // does not carry the unlocked state along.
  EXPECT_EQ(vault_state(t.slot), VaultState::Locked);
  t.step([](Store& s) {
    EXPECT_EQ(s.last_error, std::nullopt);
    // The first directory has no settings file, so the defaults return and the German of the other
    // directory does not stick.
    EXPECT_EQ(s.file_settings.settings, default_file_settings());
  });

  // A directory that cannot be made changes nothing.
  testing::write_file(dir / "a file", "x");
  // A plain file stands where a parent folder would be needed, so the directory cannot be made.
  auto refused = set_data_dir((dir / "a file" / "below").string(), t.slot);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().is<api_error::StorageRefused>());
  t.step([&](Store& s) { EXPECT_EQ(s.vault.data_dir(), dir / "first"); });
}

// The literal move keeps the open conversation and each document's kept place
// and session naming: the next keep would then write this document into the
// conversation of the same number in the other vault, under the old key.
TEST(VaultLifecycle, SetDataDirLeavesEveryConversation) {
  TempDir dir;
  TestStore t;
  create_in(t, dir / "first");
  const auto document = open_session(t.slot, std::nullopt, "en");
  ASSERT_TRUE(import_text(t.slot, document, "Mail to anna@example.org").has_value());
  t.step([&](Store& s) {
    // The import began conversation 1 and kept the document there. Both are asserted, because
    // without them the move would have nothing to leave.
    ASSERT_EQ(s.open_conversation, 1u);
    ASSERT_EQ(s.open_documents.at(document).kept_at.session, 1u);
    // Filled by hand, so that the checks after the move do not pass merely because these fields
    // were empty all along.
    s.conversation_to_resume = 1;
    s.checked_conversations = {1};
  });
  {
    TestStore other;  // a vault whose first conversation is number 1 too
    create_in(other, dir / "second");
    const auto theirs = open_session(other.slot, std::nullopt, "en");
    ASSERT_TRUE(import_text(other.slot, theirs, "Letter to bo@example.org").has_value());
    other.step([](Store& s) { ASSERT_EQ(s.open_conversation, 1u); });
  }
  const auto their_file = session_file_path(dir / "second", 1);
  // The file that a kept place carried over by mistake would hit, as it has the same number.
  const std::string before = testing::read_file(their_file);

  enter_dir(t, dir / "second");
  // Both vaults share a passphrase, so this unlock succeeds. Since number 1 exists here too, a
  // conversation to resume left over from the first vault would be found and reopened.
  ASSERT_TRUE(vault_unlock_with_passphrase(kPassphrase, t.slot));
  t.step([&](Store& s) {
    EXPECT_EQ(s.open_conversation, std::nullopt);
    EXPECT_EQ(s.conversation_to_resume, std::nullopt);
    EXPECT_TRUE(s.session_cache.empty());
    EXPECT_TRUE(s.checked_conversations.empty());
    // The document itself survives the move; just its kept place and its naming key are emptied.
    const Bench& bench = s.open_documents.at(document);
    EXPECT_EQ(bench.kept_at, KeptRef{});
    EXPECT_FALSE(bench.naming.value_key.has_value());
  });

  // With no kept place the document gets a conversation of its own. Number 1 is taken in this
  // vault, so it becomes 2, and the other file keeps its bytes.
  ASSERT_TRUE(import_text(t.slot, document, "Mail to anna@example.org again").has_value());
  EXPECT_EQ(testing::read_file(their_file), before);
  t.step([&](Store& s) {
    EXPECT_EQ(s.open_conversation, 2u);
    EXPECT_EQ(s.open_documents.at(document).kept_at.session, 2u);
    // What follows the << is evaluated when the check fails, so an empty last_error is not
    // dereferenced.
    EXPECT_FALSE(s.last_error.has_value()) << s.last_error->describe();
  });
}

// When the settings file cannot be read the move has still happened, so the
// conversations of the old directory are left all the same.
TEST(VaultLifecycle, SetDataDirWithUnreadableSettingsStillLeavesConversations) {
  TempDir dir;
  TestStore t;
  create_in(t, dir / "first");
  // A folder under the settings file's name makes the read fail without relying on permissions,
  // which a root user would pass.
  std::filesystem::create_directories(dir / "second" / "settings.qcfg");
  t.step([](Store& s) {
    s.open_conversation = 1;
    s.last_error = ApiError(api_error::VaultLocked{});
  });
  // An error here does not mean the old directory still holds: data_dir is already the second one.
  // That differs from a directory that cannot be made, where nothing moves.
  auto refused = set_data_dir((dir / "second").string(), t.slot);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().is<api_error::StorageRefused>()) << refused.error().describe();
  t.step([&](Store& s) {
    EXPECT_EQ(s.vault.data_dir(), dir / "second");
    EXPECT_EQ(s.open_conversation, std::nullopt);
    // A move that succeeds clears the last error; this one reports a failure and leaves it as it
    // was.
    EXPECT_EQ(s.last_error, ApiError(api_error::VaultLocked{}));
  });
}

// A vault made again after the old one's passphrase was lost: the old
// conversations' files stay, unreadable to the new vault, and its own
// conversations take the numbers past them.
TEST(VaultLifecycle, AVaultMadeAgainNumbersItsConversationsPastTheOldOnes) {
  TempDir dir;
  {
    TestStore earlier;
    create_in(earlier, dir.path());
    ASSERT_TRUE(conversation_begin("Eins", std::nullopt, earlier.slot));
    ASSERT_TRUE(conversation_begin("Zwei", std::nullopt, earlier.slot));
  }
  const std::string first = testing::read_file(session_file_path(dir.path(), 1));
  const std::string second = testing::read_file(session_file_path(dir.path(), 2));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // Takes away the vault alone; the session files 1 and 2 stay in their folder.
  std::filesystem::remove(dir / "vault.qv");

  TestStore again;
  create_in(again, dir.path());
  const auto document = open_session(again.slot, std::nullopt, "en");
  auto imported = import_text(again.slot, document, "Mail to anna@example.org");
  ASSERT_TRUE(imported.has_value()) << imported.error().describe();
  again.step([&](Store& s) {
    // The new vault has no conversations of its own yet, so the 3 has to come from the files
    // found, the highest being 2. Starting again at 1 would meet an old file.
    EXPECT_EQ(s.open_conversation, 3u);
    EXPECT_EQ(s.open_documents.at(document).kept_at.session, 3u);
    EXPECT_FALSE(s.last_error.has_value()) << s.last_error->describe();
  });
  auto begun = conversation_begin("Weiter", document, again.slot);
  ASSERT_TRUE(begun.has_value()) << begun.error().describe();
  // Begun with the document, this conversation takes the next number and holds that document from
  // the start, hence the one kept document below.
  EXPECT_EQ(begun->number, 4u);
  auto kept = kept_documents(again.slot, 4);
  ASSERT_TRUE(kept.has_value()) << kept.error().describe();
  EXPECT_EQ(kept->size(), 1u);
  EXPECT_EQ(testing::read_file(session_file_path(dir.path(), 1)), first);
  EXPECT_EQ(testing::read_file(session_file_path(dir.path(), 2)), second);
}

// What crashes left half-written goes once a vault is open in the data
// directory; nothing else does, and no link is followed.
TEST(VaultLifecycle, OpeningTheVaultClearsTheTemporaryFilesOfCutWritesAndNothingElse) {
  enum class What { File, Folder, Link };
  struct Planted {
    const char* name;
    std::string path;  // inside the data directory
    What what;
    bool temporary;    // goes when the vault opens
    bool in_the_way = false;  // of writing a new vault, which is refused
  };
  // To be cleared, an entry has to be a regular file under a name the core writes: vault.qv.new,
  // settings.qcfg.new or sessions/N.qs.new. The rows that stay fail on kind, name or folder; 012
  // fails because of its leading zero.
  const Planted planted[] = {
      {"the vault's", "vault.qv.new", What::File, true},
      {"the settings'", "settings.qcfg.new", What::File, true},
      {"a session's", "sessions/3.qs.new", What::File, true},
      {"a session's without its file", "sessions/12.qs.new", What::File, true},
      {"a folder under a session's", "sessions/4.qs.new", What::Folder, false},
      {"a link under a session's", "sessions/5.qs.new", What::Link, false},
      {"a link under the vault's", "vault.qv.new", What::Link, false, true},
      {"a session's file", "sessions/3.qs", What::File, false},
      {"another name ending in .new", "notes.new", What::File, false},
      {"a name the core does not write", "sessions/012.qs.new", What::File, false},
      {"a session's name outside its folder", "3.qs.new", What::File, false},
  };
  struct Moment {
    const char* name;
    bool vault_first;  // made before the files are planted, then locked
    SecretText passphrase;
    bool opens;
  };
  // The third row ties clearing to a vault that opens: after a wrong passphrase even the real
  // temporary files stay.
  const Moment moments[] = {
      {"creating the vault", false, kPassphrase, true},
      {"unlocking it", true, kPassphrase, true},
      {"a wrong passphrase", true, SecretText("wrong passphrase"), false},
  };
  for (const auto& m : moments) {
    for (const auto& p : planted) {
      SCOPED_TRACE(std::string(m.name) + ": " + p.name);
      // A fresh directory for each pair of moment and entry, so one entry cannot affect the
      // outcome of another.
      TempDir dir;
      TestStore t;
      // For an unlock the vault is made before anything is planted, because creating it afterwards
      // would itself clear the temporary files.
      if (m.vault_first) {
        create_in(t, dir.path());
        vault_lock(t.slot);
      } else {
        enter_dir(t, dir.path());
      }
      const auto path = dir / p.path;
      std::filesystem::create_directories(path.parent_path());
      // The target of the planted links. Its text is compared at the end, which would show a write
      // or a removal that went through a link.
      testing::write_file(dir / "elsewhere", "not the core's");
      switch (p.what) {
        case What::File: testing::write_file(path, "cut short"); break;
        case What::Folder: std::filesystem::create_directories(path); break;
        case What::Link: std::filesystem::create_symlink(dir / "elsewhere", path); break;
      }
      const auto opened = m.vault_first ? vault_unlock_with_passphrase(m.passphrase, t.slot)
                                        : vault_create_with_passphrase(m.passphrase, t.slot);
      // Creating the vault is refused while a link holds the name vault.qv.new. Unlocking opens
      // with the same link in place.
      ASSERT_EQ(opened.has_value(), m.opens && !(p.in_the_way && !m.vault_first));
      // symlink_status describes the link itself; asking about the path directly would follow it
      // and answer for "elsewhere".
      EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path)),
                !(p.temporary && opened.has_value()));
      EXPECT_EQ(testing::read_file(dir / "elsewhere"), "not the core's");
    }
  }
}

// Nobody but the user reads what the core keeps: every file it makes in the
// data directory, the lock too, is the owner's alone, and so is every folder.
TEST(VaultLifecycle, EveryFileOfTheDataDirectoryIsTheOwnersAlone) {
  TempDir dir;
  TestStore t;
  // With a umask of 0 nothing is masked off, so the modes found are those the core asked for.
  // Under a umask of 077 a file requested as 0666 would come out as 0600 and pass. The umask
  // belongs to the whole process, so it is put back after the writes.
  const mode_t umask_before = ::umask(0);
  create_in(t, dir / "data");
  const auto document = open_session(t.slot, std::nullopt, "en");
  ASSERT_TRUE(import_text(t.slot, document, "Mail to anna@example.org").has_value());
  Settings chosen = settings(t.slot);
  chosen.language = "de";
  // Saving makes settings.qcfg, as the import made the session file, so the walk below meets each
  // kind of file in the list.
  ASSERT_TRUE(save_settings(chosen, t.slot).has_value());
  ::umask(umask_before);

  std::vector<std::string> seen;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "data")) {
    const auto name = std::filesystem::relative(entry.path(), dir / "data").string();
    SCOPED_TRACE(name);
    seen.push_back(name);
    const auto mode = entry.symlink_status().permissions();
    if (entry.is_directory()) {
      EXPECT_EQ(mode, std::filesystem::perms(0700));
    } else {
      EXPECT_TRUE(entry.is_regular_file());
      EXPECT_EQ(mode, std::filesystem::perms(0600));
    }
  }
  // Directory iteration has no fixed order, hence the sort. Comparing the full list shows that the
  // lock was among the files checked and that no temporary file stayed behind.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"sessions", "sessions/1.qs", "settings.qcfg", "vault.qv",
                                            "writing.lock"}));
}

}  // namespace
}  // namespace quillet
