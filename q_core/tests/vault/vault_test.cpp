/*
 * Drives a Vault through its life on disk: create, lock, unlock, update, passphrase change and a
 * move to another data directory. Instance binds a vault to a directory with its own clock and
 * file layer, so a test can pass time, make a file step fail, or open several instances on one
 * directory to stand for several processes. Changes go in through update, and results are read
 * back from the model, from raw bytes, or by a fresh reader instance that knows just what reached
 * the disk. Writing needs a granted permit, and an instance whose file was changed by another must
 * unlock again first.
 */
#include "vault/vault.h"

#include "support/temp_dir.h"
#include "support/faulty_files.h"
#include "bytes/stored_bytes.h"
#include "vault/vault_file.h"
#include "vault/vault_model_codec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <limits>

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testing::FaultyFiles;
using testing::FileStep;
using testing::TempDir;
using testing::write_file;

const SecretText kPassphrase("correct horse battery");

// One vault instance over a data directory, as one process of the app holds it.
struct Instance {
  explicit Instance(const std::filesystem::path& dir)
      : vault(files, clock, system_random(), KdfCosts{8, 1, 1}) {
    // Instances here take turns, as steps holding writing.lock would.
    vault.set_write_permit(WritePermit::granted(dir));
    // EXPECT rather than ASSERT, because ASSERT returns from the function with a value-less return
    // statement that a constructor does not allow. A failure here is reported, but the test goes
    // on.
    EXPECT_TRUE(vault.move_vault_to_data_dir(dir));
  }
  // Declared before vault, since members are built in this order and the vault's constructor takes
  // both. Tests steer the vault through them afterwards, with fail_at, advance and suspend_for.
  FaultyFiles files;
  ManualClock clock;
  Vault vault;
};

// The change itself always succeeds, so an error from here comes from the vault: locked, changed
// elsewhere, or not saved. That makes it the usual probe for whether a vault still accepts writes.
Result<void> add_profile(Vault& vault, std::string id) {
  return vault.update([&](VaultModel& m) -> Result<void> {
    m.profiles.push_back({id, "Profile " + id, {}});
    return {};
  });
}

// A locked vault has no model and gives an empty list, just like an unlocked vault without
// profiles. Check the state as well where the difference matters.
std::vector<std::string> profile_ids(const Vault& vault) {
  std::vector<std::string> out;
  if (vault.model())
    for (const auto& p : vault.model()->profiles) out.push_back(p.id);
  return out;
}

std::vector<std::byte> bytes_on_disk(const std::filesystem::path& file) {
  const std::string s = testing::read_file(file);
  // A view into the local string, so the bytes are copied out before it goes away.
  const auto b = std::as_bytes(std::span(s));
  return {b.begin(), b.end()};
}

TEST(Vault, CreateLockUnlock) {
  TempDir dir;
  Instance a(dir.path());
  EXPECT_EQ(a.vault.vault_state_of(), VaultState::Absent);

  auto created = a.vault.create_vault(kPassphrase);
  ASSERT_TRUE(created) << created.error().describe();
  EXPECT_EQ(*created, VaultCounts{});
  EXPECT_EQ(a.vault.vault_state_of(), VaultState::Unlocked);
  EXPECT_EQ(*a.vault.model(), empty_vault_model());
  struct stat st {};
  ASSERT_EQ(::stat((dir / "vault.qv").c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner and
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ASSERT_TRUE(a.vault.update([](VaultModel& m) -> Result<void> {
    m.identities.push_back({1, EntityKind::Person, "Anna", std::nullopt, {}});
    // One identity with two values, which the unlock below must count as {1, 2}.
    m.identities[0].values.resize(2);
    return {};
  }));
  EXPECT_EQ(a.vault.create_vault(kPassphrase).error(), ApiError(api_error::VaultAlreadyExists{}));

  a.vault.lock_vault();
  // Locking a locked vault does nothing: two calls, but lock_count stays at 1.
  a.vault.lock_vault();
  EXPECT_EQ(a.vault.lock_count(), 1u);
  EXPECT_EQ(a.vault.vault_state_of(), VaultState::Locked);
  EXPECT_EQ(a.vault.model(), nullptr);
  EXPECT_EQ(add_profile(a.vault, "p").error(), ApiError(api_error::VaultLocked{}));

  // A true prefix of the passphrase, so a comparison that stopped at the shorter text would show
  // up here.
  auto wrong = a.vault.unlock_vault(SecretText("correct horse"));
  ASSERT_FALSE(wrong);
  EXPECT_TRUE(wrong.error().is<api_error::VaultAuthenticationFailed>());
  EXPECT_EQ(a.vault.vault_state_of(), VaultState::Locked);

  auto unlocked = a.vault.unlock_vault(kPassphrase);
  ASSERT_TRUE(unlocked) << unlocked.error().describe();
  EXPECT_EQ(*unlocked, (VaultCounts{1, 2}));
  EXPECT_EQ(a.vault.model()->identities[0].name, "Anna");
}

TEST(Vault, LocksItselfOnlyAfterTheAutoLockPeriod) {
  struct Case {
    const char* name;
    std::uint32_t minutes;
    std::chrono::seconds idle;
    bool asleep;  // the machine was suspended for the idle time
    bool still_unlocked;
  };
  // The limit is exclusive: after exactly 60 s of a 1-minute period the vault is still open, after
  // 61 s it is locked, awake or asleep alike. The largest minutes value, 4294967295, is about
  // 8,171 years, so a year of idling must leave the vault open.
  const Case cases[] = {
      {"60 s of 1 minute", 1, 60s, false, true},
      {"61 s of 1 minute", 1, 61s, false, false},
      {"60 s asleep of 1 minute", 1, 60s, true, true},
      // A laptop closed overnight with the vault unlocked opens locked.
      {"61 s asleep of 1 minute", 1, 61s, true, false},
      {"a night asleep of 15 minutes", 15, std::chrono::hours(10), true, false},
      {"auto-lock 0 never locks", 0, std::chrono::hours(24 * 365), false, true},
      // A period longer than the clock's range must not overflow into "now".
      {"largest stored minutes", std::numeric_limits<std::uint32_t>::max(),
       std::chrono::hours(24 * 365), false, true},
  };
  TempDir dir;
  Instance a(dir.path());
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one vault, so one that ended locked needs an unlock before the next. That
    // also restarts the idle time.
    if (a.vault.vault_state_of() != VaultState::Unlocked) {
      ASSERT_TRUE(a.vault.unlock_vault(kPassphrase));
    }
    // Must follow the unlock, which takes the period from the stored settings and would replace
    // this one.
    a.vault.set_auto_lock_minutes(c.minutes);
    if (c.asleep) {
      a.clock.suspend_for(c.idle);
    } else {
      a.clock.advance(c.idle);
    }
    if (c.still_unlocked) {
      EXPECT_TRUE(add_profile(a.vault, c.name));
      EXPECT_EQ(a.vault.vault_state_of(), VaultState::Unlocked);
    } else {
      // Nothing else is called between the clock's step and this update, so the update itself has
      // to notice that the period is over and refuse the change.
      EXPECT_EQ(add_profile(a.vault, c.name).error(), ApiError(api_error::VaultLocked{}));
      EXPECT_EQ(a.vault.vault_state_of(), VaultState::Locked);
    }
  }
}

TEST(Vault, UnlockTakesTheAutoLockPeriodFromTheSettings) {
  TempDir dir;
  Instance a(dir.path());
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  ASSERT_TRUE(a.vault.update([](VaultModel& m) -> Result<void> {
    m.settings.auto_lock_minutes = 2;
    return {};
  }));
  a.vault.lock_vault();
  ASSERT_TRUE(a.vault.unlock_vault(kPassphrase));
  // The period is 2 minutes, or 120 s. At 100 s the vault is open and the use restarts the count;
  // 120 s later it is just within the limit, and 1 s more makes 121 s and locks it.
  a.clock.advance(100s);
  EXPECT_TRUE(a.vault.check_activity(true));  // and counts as used now
  a.clock.advance(120s);
  // Passing false asks without counting as use. If it did count, the single second that follows
  // would not be enough to lock the vault.
  EXPECT_TRUE(a.vault.check_activity(false));
  a.clock.advance(1s);
  EXPECT_FALSE(a.vault.check_activity(true));
  EXPECT_EQ(a.vault.lock_count(), 2u);  // the explicit lock and this one
}

TEST(Vault, StateOfEmptyAndDamagedFiles) {
  {
    SCOPED_TRACE("empty vault.qv is no vault, and create replaces it");
    TempDir dir;
    write_file(dir / "vault.qv", "");
    Instance a(dir.path());
    EXPECT_EQ(a.vault.vault_state_of(), VaultState::Absent);
    ASSERT_TRUE(a.vault.create_vault(kPassphrase));
    EXPECT_GT(std::filesystem::file_size(dir / "vault.qv"), 0u);
  }
  {
    SCOPED_TRACE("one byte is a locked vault that cannot be opened");
    TempDir dir;
    write_file(dir / "vault.qv", "Q");
    Instance a(dir.path());
    // Whatever is not empty counts as a vault, even when unreadable. Calling it Absent would let
    // create_vault overwrite a file that may still be rescued.
    EXPECT_EQ(a.vault.vault_state_of(), VaultState::Locked);
    auto r = a.vault.unlock_vault(kPassphrase);
    ASSERT_FALSE(r);
    // The file's form is refused before the passphrase matters, so the user is told of the damage
    // and not of a wrong passphrase.
    EXPECT_EQ(r.error(), payload_refused("this vault file is truncated"));
    EXPECT_EQ(a.vault.create_vault(kPassphrase).error(), ApiError(api_error::VaultAlreadyExists{}));
    EXPECT_EQ(testing::read_file(dir / "vault.qv"), "Q");
  }
  {
    SCOPED_TRACE("a link in the vault's place");
    TempDir dir;
    write_file(dir / "elsewhere", "QVLT");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "vault.qv");
    Instance a(dir.path());
    // The link is not followed to see what it points at, but it does occupy the place, so the
    // state is Locked and not Absent.
    EXPECT_EQ(a.vault.vault_state_of(), VaultState::Locked);
    EXPECT_EQ(a.vault.unlock_vault(kPassphrase).error(),
              storage_refused("vault.qv: the file could not be opened without following links: "
                              "the path is a reparse point, not the file"));
  }
}

// Two processes sharing one data directory: each notices the other's change
// and picks it up by unlocking again; no change is lost.
TEST(Vault, ChangeElsewhereIsRefusedUntilUnlockedAgain) {
  TempDir dir;
  Instance a(dir.path());
  Instance b(dir.path());
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  // b was set up before the file existed, so the state has to come from the disk at the time of
  // the call.
  EXPECT_EQ(b.vault.vault_state_of(), VaultState::Locked);
  ASSERT_TRUE(b.vault.unlock_vault(kPassphrase));

  ASSERT_TRUE(add_profile(a.vault, "from-a"));
  EXPECT_EQ(add_profile(b.vault, "from-b").error(), ApiError(api_error::VaultChangedElsewhere{}));
  // The refusal neither loads a's change nor keeps b's own in memory. Only the next unlock brings
  // b up to date.
  EXPECT_EQ(profile_ids(b.vault), std::vector<std::string>{});

  // Reads the file a wrote, so "from-b" is then added on top of "from-a" instead of replacing it.
  ASSERT_TRUE(b.vault.unlock_vault(kPassphrase));
  ASSERT_TRUE(add_profile(b.vault, "from-b"));
  EXPECT_EQ(add_profile(a.vault, "again-a").error(), ApiError(api_error::VaultChangedElsewhere{}));
  ASSERT_TRUE(a.vault.unlock_vault(kPassphrase));
  ASSERT_TRUE(add_profile(a.vault, "again-a"));

  // Starts with no memory of the earlier steps, so its list is what the file holds: each accepted
  // change once, in order, and neither refused attempt.
  Instance reader(dir.path());
  ASSERT_TRUE(reader.vault.unlock_vault(kPassphrase));
  EXPECT_EQ(profile_ids(reader.vault), (std::vector<std::string>{"from-a", "from-b", "again-a"}));
}

// The same with a real second process, as when the app runs twice.
TEST(Vault, ChangeInAnotherProcessIsRefusedUntilUnlockedAgain) {
  TempDir dir;
  Instance a(dir.path());
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child opens its own instance and leaves the inherited one alone. Its outcome travels in
  // the exit code, since test failures recorded in the child's memory never reach the parent.
  // Leaving through _exit skips the destructors of dir and a, which belong to the parent.
  if (child == 0) {
    Instance b(dir.path());
    const bool ok = b.vault.unlock_vault(kPassphrase).has_value() && add_profile(b.vault, "from-child").has_value();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WIFEXITED comes first because the exit code has a meaning only if the child ended by itself
  // and not by a signal.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(add_profile(a.vault, "from-parent").error(), ApiError(api_error::VaultChangedElsewhere{}));
  ASSERT_TRUE(a.vault.unlock_vault(kPassphrase));
  ASSERT_TRUE(add_profile(a.vault, "from-parent"));
  Instance reader(dir.path());
  ASSERT_TRUE(reader.vault.unlock_vault(kPassphrase));
  EXPECT_EQ(profile_ids(reader.vault), (std::vector<std::string>{"from-child", "from-parent"}));
}

TEST(Vault, RemovedFileCountsAsChangedElsewhere) {
  TempDir dir;
  Instance a(dir.path());
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  // A missing file is treated as a change, not as a free place: writing the model back would undo
  // a removal made elsewhere.
  std::filesystem::remove(dir / "vault.qv");
  EXPECT_EQ(add_profile(a.vault, "p").error(), ApiError(api_error::VaultChangedElsewhere{}));
}

// A commit that fails changes nothing in memory either: the caller was told it
// failed, so the change must not reach the disk later.
TEST(Vault, FailedCommitKeepsNoChange) {
  // One case for each step at which saving can fail. Whichever it is, the file must stay byte for
  // byte as it was.
  const FileStep steps[] = {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename};
  for (FileStep step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    TempDir dir;
    Instance a(dir.path());
    ASSERT_TRUE(a.vault.create_vault(kPassphrase));
    const auto before = bytes_on_disk(dir / "vault.qv");

    a.files.fail_at(step);
    auto failed = add_profile(a.vault, "lost");
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().is<api_error::StorageRefused>()) << failed.error().describe();
    EXPECT_EQ(profile_ids(a.vault), std::vector<std::string>{});
    EXPECT_EQ(bytes_on_disk(dir / "vault.qv"), before);

    a.files.clear();
    // This commit writes the whole model, so a "lost" profile still held in memory would be saved
    // along with "kept". The reader below shows that it was not.
    ASSERT_TRUE(add_profile(a.vault, "kept"));
    Instance reader(dir.path());
    ASSERT_TRUE(reader.vault.unlock_vault(kPassphrase));
    EXPECT_EQ(profile_ids(reader.vault), std::vector<std::string>{"kept"});
  }
}

// An unlock that fails must not install the file it read: the unlocked vault
// would then compare against a file it never opened and overwrite it.
TEST(Vault, FailedUnlockKeepsTheFileItHadOpened) {
  struct Case {
    const char* name;
    void (*change_elsewhere)(const TempDir&, Instance&);
    SecretText passphrase;
  };
  const Case cases[] = {
      {"wrong passphrase after a change elsewhere",
       [](const TempDir&, Instance& other) { ASSERT_TRUE(add_profile(other.vault, "other")); },
       SecretText("wrong")},
      {"damaged file",
       [](const TempDir& d, Instance&) { write_file(d / "vault.qv", "QVLT\x00\x02"); },
       kPassphrase},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Instance a(dir.path());
    Instance b(dir.path());
    ASSERT_TRUE(a.vault.create_vault(kPassphrase));
    ASSERT_TRUE(b.vault.unlock_vault(kPassphrase));
    c.change_elsewhere(dir, b);
    const auto on_disk = bytes_on_disk(dir / "vault.qv");

    EXPECT_FALSE(a.vault.unlock_vault(c.passphrase));
    // A failed unlock does not lock a vault that was already open; it goes on with the model and
    // the file it had.
    EXPECT_EQ(a.vault.vault_state_of(), VaultState::Unlocked);
    // The comparison must still be against the file a last opened. Had the failed unlock replaced
    // that, the files would seem to match and "mine" would overwrite what is on disk.
    EXPECT_EQ(add_profile(a.vault, "mine").error(), ApiError(api_error::VaultChangedElsewhere{}));
    EXPECT_EQ(bytes_on_disk(dir / "vault.qv"), on_disk);
  }
}

// Without writing.lock another instance could write vault.qv at the same
// moment: the vault is still read and unlocked, but nothing is written.
TEST(Vault, WithoutTheWritingLockNothingIsWritten) {
  const ApiError refused = storage_refused(
      "vault.qv: nothing was written, because writing.lock, which keeps other instances from "
      "writing at the same time, could not be taken: the path is a directory, not a file");
  const WritePermit none = WritePermit::refused(std::string(kDirectoryInPlaceOfFile));
  TempDir dir;
  Instance a(dir.path());
  // Replaces the permit that Instance granted in its constructor.
  a.vault.set_write_permit(none);
  EXPECT_EQ(a.vault.create_vault(kPassphrase).error(), refused);
  EXPECT_FALSE(std::filesystem::exists(dir / "vault.qv"));
  EXPECT_EQ(a.vault.vault_state_of(), VaultState::Absent);

  a.vault.set_write_permit(WritePermit::granted(dir.path()));
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  ASSERT_TRUE(add_profile(a.vault, "kept"));
  // Takes the permit from a vault that is already unlocked, so the refusal must come at each write
  // and not just at unlock.
  a.vault.set_write_permit(none);
  const auto before = bytes_on_disk(dir / "vault.qv");
  EXPECT_EQ(add_profile(a.vault, "lost").error(), refused);
  EXPECT_EQ(profile_ids(a.vault), std::vector<std::string>{"kept"});
  // Changing the passphrase rewrites vault.qv too, so it needs the permit like any other change.
  EXPECT_EQ(a.vault.change_passphrase(kPassphrase, SecretText("new one")).error(), refused);
  EXPECT_EQ(bytes_on_disk(dir / "vault.qv"), before);

  // Locking and unlocking only read, so both work without a permit.
  a.vault.lock_vault();
  EXPECT_EQ(a.vault.vault_state_of(), VaultState::Locked);
  ASSERT_TRUE(a.vault.unlock_vault(kPassphrase));
  EXPECT_EQ(profile_ids(a.vault), std::vector<std::string>{"kept"});
}

TEST(Vault, CreateNeedsADataDirectory) {
  Vault vault;
  auto r = vault.create_vault(kPassphrase);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), storage_refused("vault.qv: no data directory is set, so the new vault "
                                       "could not be saved"));
  EXPECT_EQ(vault.vault_state_of(), VaultState::Absent);
}

TEST(Vault, FailedCreateLeavesNoVault) {
  TempDir dir;
  Instance a(dir.path());
  // The rename is the step that puts the new file in its place, so a failure there could leave the
  // written data behind under its temporary name. Neither name may remain, or a later start could
  // take the remains for a vault.
  a.files.fail_at(FileStep::Rename);
  ASSERT_FALSE(a.vault.create_vault(kPassphrase));
  EXPECT_EQ(a.vault.vault_state_of(), VaultState::Absent);
  EXPECT_FALSE(std::filesystem::exists(dir / "vault.qv"));
  EXPECT_FALSE(std::filesystem::exists(dir / "vault.qv.new"));
  a.files.clear();
  EXPECT_TRUE(a.vault.create_vault(kPassphrase));
}

TEST(Vault, ChangingThePassphraseOfALockedVaultKeepsTheSealedContents) {
  TempDir dir;
  Instance a(dir.path());
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  ASSERT_TRUE(add_profile(a.vault, "p"));
  a.vault.lock_vault();
  const auto before = parse_vault_file(bytes_on_disk(dir / "vault.qv"));
  ASSERT_TRUE(before);

  ASSERT_TRUE(a.vault.change_passphrase(kPassphrase, SecretText("new one")));
  const auto after = parse_vault_file(bytes_on_disk(dir / "vault.qv"));
  ASSERT_TRUE(after);
  // The contents are sealed under the master key and only that key is wrapped with the passphrase.
  // A change of passphrase therefore rewraps the key and leaves the sealed contents as they are,
  // which is why it works on a locked vault.
  EXPECT_EQ(after->sealed_contents, before->sealed_contents);
  EXPECT_NE(after->wrapped_master_key, before->wrapped_master_key);

  EXPECT_TRUE(a.vault.unlock_vault(kPassphrase).error().is<api_error::VaultAuthenticationFailed>());
  ASSERT_TRUE(a.vault.unlock_vault(SecretText("new one")));
  EXPECT_EQ(profile_ids(a.vault), std::vector<std::string>{"p"});
  EXPECT_TRUE(add_profile(a.vault, "q"));
}

// A passphrase change that could not be saved must not reach the disk with
// the next change of the contents: the user was told it failed.
TEST(Vault, FailedPassphraseChangeKeepsTheOldPassphrase) {
  TempDir dir;
  Instance a(dir.path());
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  a.files.fail_at(FileStep::Rename);
  EXPECT_TRUE(a.vault.change_passphrase(kPassphrase, SecretText("new one"))
                  .error()
                  .is<api_error::StorageRefused>());
  a.files.clear();
  // Saves the contents together with the wrapped master key. If the key wrapped for "new one" had
  // stayed in memory, it would be written now and the old passphrase would stop working.
  ASSERT_TRUE(add_profile(a.vault, "p"));

  Instance reader(dir.path());
  ASSERT_TRUE(reader.vault.unlock_vault(kPassphrase));
  EXPECT_EQ(profile_ids(reader.vault), std::vector<std::string>{"p"});
}

TEST(Vault, MovingToAnotherDirectoryLocksAndReadsThere) {
  TempDir one;
  TempDir two;
  Instance a(one.path());
  ASSERT_TRUE(a.vault.create_vault(kPassphrase));
  ASSERT_TRUE(a.vault.move_vault_to_data_dir(two / "nested" / "data"));
  // The new directory holds no vault, and the open one must not follow along: it is locked, which
  // lock_count shows, and its file stays where it was.
  EXPECT_EQ(a.vault.vault_state_of(), VaultState::Absent);
  EXPECT_EQ(a.vault.lock_count(), 1u);

  // A plain file where a directory is needed, so nothing can be created below it. The refused move
  // must leave the vault on its previous directory.
  write_file(two / "plain", "");
  auto refused = a.vault.move_vault_to_data_dir(two / "plain" / "data");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().is<api_error::StorageRefused>());
  EXPECT_EQ(a.vault.data_dir(), two / "nested" / "data");
}

// A vault written before credentials were sealed: format 1, model 2, the
// credential in plain inside contents sealed under the master key itself.
TEST(Vault, OlderFileIsResealedInTheNewestFormatOnTheNextChange) {
  TempDir dir;
  // Kept by the test so that it can open the resealed file itself at the end, without going
  // through the vault.
  const SecretKey master = SecretKey::random(system_random());
  // Written by hand, since the order and width of the fields have to be those of the older model
  // and not what today's encoder produces.
  StoredWriter model;
  model.u16(2);
  model.u32(1);
  model.u32(1);
  model.u32(0);
  model.u32(0);
  model.u32(1);
  model.text("openai");
  model.text("sk-plain");
  model.text("https://api.example.com/v1");
  model.text("gpt-x");
  VaultFile file;
  // Set before the key is derived from them. The same values are stored in the file, so unlocking
  // derives the same key from the passphrase.
  file.kdf.memory_kib = 8;
  file.kdf.time_cost = 1;
  file.kdf.lanes = 1;
  file.wrapped_master_key = *seal(*passphrase_key(kPassphrase, file.kdf), master.bytes());
  file.sealed_contents = *seal(master, model.bytes());
  file.format_version = 1;
  const auto encoded = encode_vault_file(file);
  write_file(dir / "vault.qv", std::string_view(reinterpret_cast<const char*>(encoded.data()),
                                                encoded.size()));

  Instance a(dir.path());
  ASSERT_TRUE(a.vault.unlock_vault(kPassphrase));
  const ProviderEntry expected{SecretText("sk-plain"), "https://api.example.com/v1", "gpt-x",
                               "https://api.example.com:443"};
  EXPECT_EQ(a.vault.model()->providers.at("openai"), expected);
  // Unlocking reads the old format; this change is what writes the file anew.
  ASSERT_TRUE(add_profile(a.vault, "p"));

  const auto resealed = parse_vault_file(bytes_on_disk(dir / "vault.qv"));
  ASSERT_TRUE(resealed);
  EXPECT_EQ(resealed->format_version, 2);
  const std::string disk = testing::read_file(dir / "vault.qv");
  EXPECT_EQ(disk.find("sk-plain"), std::string::npos);
  // Opens with the original master key, so the move to format 2 keeps that key and the passphrase
  // stays valid.
  auto plain = open_contents(*resealed, master);
  ASSERT_TRUE(plain);
  auto reread = decode_vault_model(*plain, master, true);
  ASSERT_TRUE(reread) << reread.error().describe();
  EXPECT_EQ(reread->providers.at("openai"), expected);
}

}  // namespace
}  // namespace quillet
