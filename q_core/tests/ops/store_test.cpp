#include "ops/store.h"

#include "platform/clock.h"
#include "platform/lock_probe.h"
#include "support/temp_dir.h"
#include "vault/session_file.h"
#include "vault/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <latch>
#include <set>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillet {
namespace {

using testing::locked_elsewhere;
using testing::read_file;

const SecretText kPassphrase("passphrase");

// The start of every write refused for want of writing.lock, after the label.
const std::string kNotTaken =
    ": nothing was written, because writing.lock, which keeps other instances from writing at "
    "the same time, could not be taken: ";

void move_to(StoreSlot& slot, const std::filesystem::path& dir) {
  auto moved = slot.run([&](Store& s) { return s.vault.move_vault_to_data_dir(dir); });
  if (!moved) FAIL() << moved.error().describe();
}

// A vault with cheap passphrase costs in `data`, made alone in the directory.
void create_vault_in(const std::filesystem::path& data) {
  Vault maker(system_files(), system_clock(), system_random(), KdfCosts{8, 1, 1});
  maker.set_write_permit(WritePermit::granted(data));
  ASSERT_TRUE(maker.move_vault_to_data_dir(data));
  ASSERT_TRUE(maker.create_vault(kPassphrase));
}

Result<void> add_profile(Store& s, const std::string& id) {
  return s.vault.update([&](VaultModel& m) -> Result<void> {
    m.profiles.push_back({id, "Profile " + id, {}});
    return {};
  });
}

TEST(Store, NewStoreStartsEmptyAtRevisionOne) {
  const Store s = new_store();
  EXPECT_EQ(s.revision, 1u);
  EXPECT_EQ(s.next_document_number, 1u);
  EXPECT_EQ(s.file_settings.settings, default_file_settings());
  EXPECT_FALSE(s.file_settings.folder.has_value());
  EXPECT_EQ(s.run_vault_settings, default_vault_settings());
  EXPECT_FALSE(s.vault.data_dir().has_value());
  EXPECT_FALSE(s.open_conversation || s.conversation_to_resume || s.last_error);
  EXPECT_TRUE(s.open_documents.empty() && s.run_providers.empty() && s.session_cache.empty() &&
              s.checked_conversations.empty());
}

TEST(Store, RevisionStartsAtOneAndSaturates) {
  StoreSlot slot;
  EXPECT_EQ(store_revision(slot), 1u);
  bump_revision(slot);
  EXPECT_EQ(store_revision(slot), 2u);
  slot.run([](Store& s) { s.revision = 4294967294u; });
  bump_revision(slot);
  EXPECT_EQ(store_revision(slot), 4294967295u);
  bump_revision(slot);
  EXPECT_EQ(store_revision(slot), 4294967295u);
}

TEST(Store, SixteenFirstCallsBuildTheStoreOnce) {
  constexpr int kThreads = 16;
  std::atomic<int> builds = 0;
  StoreSlot slot([&] {
    ++builds;
    return new_store();
  });
  std::latch start(kThreads);
  std::vector<std::uint32_t> seen(kThreads);
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[static_cast<std::size_t>(i)] = store_revision(slot);
    });
  threads.clear();
  EXPECT_EQ(builds.load(), 1);
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](std::uint32_t r) { return r == 1; }));
}

TEST(Store, StepsOfManyThreadsAreSerialised) {
  constexpr int kThreads = 16, kBumps = 200;
  StoreSlot slot;
  std::latch start(kThreads);
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (int n = 0; n < kBumps; ++n) bump_revision(slot);
    });
  threads.clear();
  EXPECT_EQ(store_revision(slot), 1u + kThreads * kBumps);
}

// With no call coming, the slot's alarm rings a step of its own, and that
// step keeps what waits as every step does first, under the store lock.
TEST(Store, TheAlarmRingsAStepThatKeepsWhatWaits) {
  std::promise<std::uint32_t> kept;
  // How a document is kept is a plain function: it finds the promise here.
  static std::promise<std::uint32_t>* seen = nullptr;
  seen = &kept;
  StoreSlot slot;
  slot.run_answering([](Store& s) {
    s.keeping_waits = {7};
    s.open_documents.emplace(7, Bench{});
    s.keep_document = [](Store&, std::uint32_t number) {
      seen->set_value(number);
      return true;
    };
    ASSERT_NE(s.keeping_alarm, nullptr);
    s.keeping_alarm->set(std::chrono::steady_clock::duration::zero());
  });
  auto ringing = kept.get_future();
  ASSERT_EQ(ringing.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(ringing.get(), 7u);
  slot.run_answering([](Store& s) { EXPECT_TRUE(s.keeping_waits.empty()); });
}

// A slot that goes lets go of a ring to come: it does not wait for it, and
// nothing rings into a store that is gone.
TEST(Store, ASlotThatGoesStopsItsAlarm) {
  std::atomic<int> rings = 0;
  {
    StoreSlot slot(new_store, system_files(), [&](std::function<void()> ring) {
      return thread_alarm([&rings, ring = std::move(ring)] {
        ++rings;
        ring();
      });
    });
    slot.run([](Store& s) { s.keeping_alarm->set(std::chrono::hours(24)); });
  }
  EXPECT_EQ(rings.load(), 0);
}

TEST(Store, WritingLockIsTakenOnlyWithADataDirectory) {
  testing::TempDir dir;
  const auto data = dir / "nested" / "Quillet";
  StoreSlot slot;
  slot.run([&](Store&) {});  // no directory: nothing to create
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  move_to(slot, data);
  slot.run([&](Store&) { EXPECT_TRUE(locked_elsewhere(data / "writing.lock")); });
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "writing.lock"));
  EXPECT_FALSE(locked_elsewhere(data / "writing.lock"));
}

TEST(Store, StepKeepsTheLockOfTheDirectoryItBeganIn) {
  testing::TempDir dir;
  StoreSlot slot;
  move_to(slot, dir / "a");
  slot.run([&](Store& s) {
    ASSERT_TRUE(s.vault.move_vault_to_data_dir(dir / "b").has_value());
    EXPECT_TRUE(locked_elsewhere(dir / "a" / "writing.lock"));
    EXPECT_FALSE(std::filesystem::exists(dir / "b" / "writing.lock"));
    // So the new directory is not written until a step holds its lock.
    SettingsPlace place{dir / "b", default_file_settings()};
    EXPECT_EQ(write_settings_file(system_files(), s.vault.write_permit(), place, place.settings)
                  .error(),
              storage_refused("settings.qcfg" + kNotTaken +
                              "the operation holds that of another data directory"));
  });
  slot.run([&](Store&) { EXPECT_TRUE(locked_elsewhere(dir / "b" / "writing.lock")); });
  EXPECT_FALSE(locked_elsewhere(dir / "a" / "writing.lock"));
}

TEST(Store, StepsRunWithoutTheFileLockWhenItCannotBeHad) {
  struct Case {
    const char* name;
    void (*spoil)(const std::filesystem::path& data);
  };
  const Case cases[] = {
      {"a file where the folder was",
       [](const std::filesystem::path& data) {
         std::filesystem::remove_all(data);
         testing::write_file(data, "x");
       }},
      {"a folder in place of the lock file",
       [](const std::filesystem::path& data) {
         std::filesystem::create_directory(data / "writing.lock");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    StoreSlot slot;
    move_to(slot, dir / "Quillet");
    c.spoil(dir / "Quillet");
    bump_revision(slot);
    EXPECT_EQ(store_revision(slot), 2u);
  }
}

// Without writing.lock a step still reads, but every write is refused: another
// instance could be writing the same files at the same moment, and a leftover
// temporary file could be its write in progress.
TEST(Store, StepWithoutTheWritingLockReadsButWritesNothing) {
  struct Case {
    const char* name;
    void (*spoil)(const std::filesystem::path& lock);
    std::string_view why;
  };
  const Case cases[] = {
      {"a folder in place of writing.lock",
       [](const std::filesystem::path& lock) {
         std::filesystem::remove(lock);
         std::filesystem::create_directory(lock);
       },
       kDirectoryInPlaceOfFile},
      {"a link in place of writing.lock",
       [](const std::filesystem::path& lock) {
         std::filesystem::remove(lock);
         std::filesystem::create_symlink(lock.parent_path() / "elsewhere", lock);
       },
       kLinkInPlaceOfFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const auto data = dir / "Quillet";
    create_vault_in(data);
    StoreSlot slot;
    move_to(slot, data);
    c.spoil(data / "writing.lock");
    testing::write_file(data / "vault.qv.new", "another instance's write in progress");
    const std::string before = read_file(data / "vault.qv");
    const std::string not_taken = kNotTaken + std::string(c.why);

    auto unlocked = slot.run([](Store& s) { return s.vault.unlock_vault(kPassphrase); });
    ASSERT_TRUE(unlocked) << unlocked.error().describe();
    auto changed = slot.run([](Store& s) { return add_profile(s, "lost"); });
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error(), storage_refused("vault.qv" + not_taken));
    slot.run([&](Store& s) {
      ASSERT_TRUE(read_settings_file(system_files(), s.file_settings, data));
      FileSettings next = s.file_settings.settings;
      next.first_run_completed = true;
      EXPECT_EQ(write_settings_file(system_files(), s.vault.write_permit(), s.file_settings, next)
                    .error(),
                storage_refused("settings.qcfg" + not_taken));
      EXPECT_EQ(write_session_file(system_files(), s.vault.write_permit(), data, 1,
                                   SecretKey::random(system_random()), SessionRecord{})
                    .error(),
                storage_refused("session" + not_taken));
    });

    EXPECT_EQ(read_file(data / "vault.qv"), before);
    EXPECT_EQ(read_file(data / "vault.qv.new"), "another instance's write in progress");
    EXPECT_FALSE(std::filesystem::exists(data / "settings.qcfg"));
    EXPECT_FALSE(std::filesystem::exists(data / "sessions"));
    EXPECT_FALSE(std::filesystem::exists(data / "elsewhere"));
  }
}

TEST(Store, VaultStateIsALockedStepOfItsOwn) {
  testing::TempDir dir;
  StoreSlot slot;
  EXPECT_EQ(vault_state(slot), VaultState::Absent);
  move_to(slot, dir / "Quillet");
  EXPECT_EQ(vault_state(slot), VaultState::Absent);
  testing::write_file(dir / "Quillet" / "vault.qv", "x");  // unreadable counts as locked
  slot.run([](Store& s) { s.vault.lock_vault(); });
  EXPECT_EQ(vault_state(slot), VaultState::Locked);
}

TEST(Store, LastErrorRaisesTheRevisionOnlyWhenItChanges) {
  const ApiError pages = document_refused(refusal::TooManyPages{2500, 2000}, "too many pages");
  struct Case {
    const char* name;
    std::optional<ApiError> outcome;
    std::uint32_t revision;
  };
  const Case cases[] = {
      {"absent to absent", std::nullopt, 1},
      {"absent to present", pages, 2},
      {"the same again", pages, 2},
      {"other limit", document_refused(refusal::TooManyPages{2500, 2001}, "too many pages"), 3},
      {"other detail", document_refused(refusal::TooManyPages{2500, 2001}, "too many"), 4},
      {"network refusal", network_refused(network_refusal::Timeout{20000}, "slow"), 5},
      {"same number, other variant", network_refused(network_refusal::BadStatus{20000}, "slow"), 6},
      {"fieldless variant", ApiError(api_error::VaultLocked{}), 7},
      {"fieldless again", ApiError(api_error::VaultLocked{}), 7},
      {"a reason", bad_span("nothing is protected there"), 8},
      {"the same reason", bad_span("nothing is protected there"), 8},
      {"another reason", bad_span("byte offset 3 is past the end"), 9},
      {"present to absent", std::nullopt, 10},
  };
  Store s = new_store();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set_last_error(s, c.outcome);
    EXPECT_EQ(s.last_error, c.outcome);
    EXPECT_EQ(s.revision, c.revision);
  }
  s.revision = 4294967295u;
  set_last_error(s, pages);
  EXPECT_EQ(s.revision, 4294967295u);
}

TEST(Store, StepAfterAFailedStepGoesOn) {
  testing::TempDir dir;
  StoreSlot slot;
  move_to(slot, dir.path());
  EXPECT_THROW(slot.run([](Store& s) {
    s.next_document_number = 7;
    throw std::runtime_error("defect");
  }),
               std::runtime_error);
  EXPECT_TRUE(slot.poisoned());
  EXPECT_FALSE(locked_elsewhere(dir / "writing.lock"));
  EXPECT_EQ(slot.run([](Store& s) { return s.next_document_number; }), 7u);
}

// Worker threads may still run a step while the process exits, so the
// process's store must outlive the destruction of statics.
TEST(Store, ProcessStoreIsNeverDropped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Registered before the store is built, so it runs after static
        // destruction would have dropped it.
        std::atexit([] {
          process_store().run([](Store& s) {
            std::_Exit(s.session_cache.begin()->first == 7 ? 0 : 2);
          });
        });
        process_store().run([](Store& s) { s.session_cache[7]; });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// One process's locked steps: each reads a shared counter file and writes it
// back one higher, and logs when it began and ended.
struct Interval {
  std::int64_t begin, end;
  int process;
};

std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             system_clock().monotonic_now().time_since_epoch())
      .count();
}

void run_steps(const std::filesystem::path& data, int steps, const std::filesystem::path& log) {
  StoreSlot slot;
  move_to(slot, data);
  std::vector<std::pair<std::int64_t, std::int64_t>> times;
  for (int i = 0; i < steps; ++i)
    slot.run([&](Store&) {
      const std::int64_t begin = now_ns();
      long count = 0;
      std::ifstream(data / "counter") >> count;
      std::ofstream(data / "counter", std::ios::trunc) << count + 1;
      times.emplace_back(begin, now_ns());
    });
  std::ofstream out(log);
  for (auto [b, e] : times) out << b << ' ' << e << '\n';
}

std::vector<Interval> read_log(const std::filesystem::path& log, int process) {
  std::vector<Interval> out;
  std::ifstream in(log);
  Interval i{0, 0, process};
  while (in >> i.begin >> i.end) out.push_back(i);
  return out;
}

// Runs `work` in a forked child and in this process at about the same time;
// `work` is told whether it runs in the child.
void in_two_processes(const std::function<void(bool in_child)>& work) {
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(gate[0]);
    char go = 1;
    if (::write(gate[1], &go, 1) != 1) ::_exit(2);
    work(true);
    ::_exit(0);
  }
  ::close(gate[1]);
  char go = 0;
  ASSERT_EQ(::read(gate[0], &go, 1), 1);
  ::close(gate[0]);
  work(false);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(StoreAcrossProcesses, TwoProcessesNeverRunStepsAtTheSameTime) {
  constexpr int kSteps = 150;
  testing::TempDir dir;
  const auto data = dir / "Quillet";
  ASSERT_NO_FATAL_FAILURE(in_two_processes([&](bool in_child) {
    run_steps(data, kSteps, dir / (in_child ? "child.log" : "parent.log"));
  }));

  long count = 0;
  std::ifstream(data / "counter") >> count;
  EXPECT_EQ(count, 2 * kSteps);  // no step lost another's write

  auto all = read_log(dir / "parent.log", 0);
  auto theirs = read_log(dir / "child.log", 1);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kSteps));
  ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kSteps));
  all.insert(all.end(), theirs.begin(), theirs.end());
  std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.begin < b.begin; });
  for (std::size_t i = 1; i < all.size(); ++i)
    ASSERT_LE(all[i - 1].end, all[i].begin)
        << "a step of process " << all[i].process << " began inside one of process "
        << all[i - 1].process;
}

// One process's changes to a shared vault: each adds a profile named after the
// process and its number, and the log says whether it was reported saved. A
// change refused because the other process wrote first locks the vault, and
// the next change unlocks it again, as the user would.
void make_changes(const std::filesystem::path& data, char who, int count,
                  const std::filesystem::path& log) {
  StoreSlot slot;
  move_to(slot, data);
  std::ofstream out(log);
  for (int i = 0; i < count; ++i) {
    const std::string id = who + std::to_string(i);
    const bool saved = slot.run([&](Store& s) {
      if (s.vault.vault_state_of() != VaultState::Unlocked && !s.vault.unlock_vault(kPassphrase))
        return false;
      auto added = add_profile(s, id);
      if (!added && added.error().is<api_error::VaultChangedElsewhere>()) s.vault.lock_vault();
      return added.has_value();
    });
    out << id << ' ' << saved << '\n';
  }
}

std::set<std::string> saved_in_log(const std::filesystem::path& log, std::size_t& lines) {
  std::set<std::string> saved;
  std::ifstream in(log);
  std::string id;
  bool ok = false;
  while (in >> id >> ok) {
    ++lines;
    if (ok) saved.insert(id);
  }
  return saved;
}

std::set<std::string> profiles_on_disk(const std::filesystem::path& data) {
  Vault reader;
  EXPECT_TRUE(reader.move_vault_to_data_dir(data));
  auto unlocked = reader.unlock_vault(kPassphrase);
  EXPECT_TRUE(unlocked) << unlocked.error().describe();
  std::set<std::string> ids;
  if (reader.model())
    for (const auto& p : reader.model()->profiles) ids.insert(p.id);
  return ids;
}

// Two processes change one vault at the same time. Whether or not writing.lock
// can be taken, every change reported saved is on disk and every change
// reported failed is not.
TEST(StoreAcrossProcesses, EveryChangeReportedSavedIsOnDiskAndNoOther) {
  constexpr int kChanges = 150;
  struct Case {
    const char* name;
    bool folder_in_place_of_lock;
  };
  const Case cases[] = {{"writing.lock works", false}, {"a folder in place of writing.lock", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const auto data = dir / "Quillet";
    create_vault_in(data);
    if (c.folder_in_place_of_lock) std::filesystem::create_directory(data / "writing.lock");

    ASSERT_NO_FATAL_FAILURE(in_two_processes([&](bool in_child) {
      make_changes(data, in_child ? 'c' : 'p', kChanges,
                   dir / (in_child ? "child.log" : "parent.log"));
    }));

    std::size_t lines = 0;
    std::set<std::string> saved = saved_in_log(dir / "parent.log", lines);
    saved.merge(saved_in_log(dir / "child.log", lines));
    ASSERT_EQ(lines, 2u * kChanges);
    EXPECT_EQ(profiles_on_disk(data), saved);
    if (c.folder_in_place_of_lock) {
      EXPECT_TRUE(saved.empty());
    } else {
      // A refused change is followed by one that unlocks again and succeeds.
      EXPECT_GE(saved.size(), static_cast<std::size_t>(kChanges));
    }
  }
}

}  // namespace
}  // namespace quillet
