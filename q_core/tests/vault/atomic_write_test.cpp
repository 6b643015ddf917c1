/*
 * Checks that a file is replaced whole or not at all. write_atomic writes the content to a
 * temporary file beside the target, syncs and closes it, renames it over the target and then syncs
 * the directory. It needs a permit for the data directory that holds the target, and touches
 * nothing without one. The tests run it on real temporary directories, with FaultyFiles making a
 * chosen step fail, and then look at the target, the temporary file and the exact error.
 */
#include "vault/atomic_write.h"

#include "vault/data_dir.h"
#include "support/temp_dir.h"
#include "support/faulty_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillet {
namespace {

using testing::FaultyFiles;
using testing::FileStep;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Returns a view and copies nothing, so the text must outlive the call that uses it. String
// literals do, and their terminating zero is not part of the view.
std::span<const std::byte> bytes_of(std::string_view s) { return std::as_bytes(std::span(s)); }

// As an operation holding writing.lock of the directory would write.
WritePermit held(const TempDir& dir) { return WritePermit::granted(dir.path()); }

// Gets the bare reason out of either storage variant, so that one table can hold the expected text
// for both. Any other error yields its full description, which then shows up in the failed
// comparison.
std::string reason_of(const ApiError& e) {
  if (auto* s = e.get_if<api_error::StorageRefused>()) return s->reason;
  if (auto* p = e.get_if<api_error::StoragePermissionsKept>()) return p->reason;
  return e.describe();
}

// Keeps the permission bits and drops the file type bits that stat returns in the same field. If
// stat fails, the check is reported and the result is 0, from the zeroed struct.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(WriteAtomic, CreatesOwnerOnlyFileAndMissingParents) {
  TempDir dir;
  const auto target = dir / "a" / "b" / "vault.qv";
  ASSERT_TRUE(
      write_atomic(system_files(), held(dir), target, "qv.new", bytes_of("first"), "vault.qv"));
  EXPECT_EQ(read_file(target), "first");
  // Both the file and the two directories created on the way are closed to group and others.
  EXPECT_EQ(mode_of(target), 0600u);
  EXPECT_EQ(mode_of(dir / "a"), 0700u);
  EXPECT_EQ(mode_of(dir / "a" / "b"), 0700u);
  EXPECT_FALSE(std::filesystem::exists(dir / "a" / "b" / "vault.qv.new"));
}

TEST(WriteAtomic, ReplacesTargetWholeAndNeverAppends) {
  TempDir dir;
  const auto target = dir / "settings.qcfg";
  // The old content is longer than the new, so overwriting in place without truncating would leave
  // "newuch longer old content".
  write_file(target, "a much longer old content");
  ::chmod(target.c_str(), 0644);
  ASSERT_TRUE(write_atomic(system_files(), held(dir), target, "qcfg.new", bytes_of("new"),
                           "settings.qcfg"));
  EXPECT_EQ(read_file(target), "new");
  // The mode comes from the newly created file; the 0644 of the replaced one does not survive the
  // rename.
  EXPECT_EQ(mode_of(target), 0600u);
}

TEST(WriteAtomic, TemporaryNameAppendsNew) {
  // The second argument is the whole new ending, including the old extension, which therefore
  // appears once in the result. The directory stays the same, which keeps the later rename within
  // one file system.
  EXPECT_EQ(temporary_path("/d/vault.qv", "qv.new"), "/d/vault.qv.new");
  EXPECT_EQ(temporary_path("/d/sessions/12.qs", "qs.new"), "/d/sessions/12.qs.new");
}

TEST(WriteAtomic, RefusesTargetWithoutParent) {
  // The empty permit would be refused as well, but the error names the missing parent, so that
  // check comes first.
  auto r =
      write_atomic(system_files(), WritePermit{}, "vault.qv", "qv.new", bytes_of("x"), "vault.qv");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), storage_refused("vault.qv: the file has no parent directory"));
}

// A failure at any step leaves the old file whole, removes the temporary
// file, and does not stand in the way of the next write.
TEST(WriteAtomic, InterruptedWriteLeavesOldContentAndNextWriteSucceeds) {
  struct Case {
    const char* name;
    FileStep step;
    SystemError::Cause cause;
    bool succeeds;
    std::string reason;
  };
  // The rows follow the order of the steps. The first two fail although the directory exists and
  // no stale file is there, so both steps are taken regardless. The cause selects the message for
  // the create step: a denied permission and an existing file each have their own text, other
  // causes append the injected one.
  const Case cases[] = {
      {"make dirs", FileStep::MakeDirs, SystemError::Cause::Other, false,
       "vault.qv: the data directory could not be created: injected failure"},
      {"stale temporary file", FileStep::RemoveStale, SystemError::Cause::Other, false,
       "vault.qv: the temporary file could not be created safely: injected failure"},
      {"create", FileStep::Create, SystemError::Cause::Other, false,
       "vault.qv: the temporary file could not be created safely: injected failure"},
      {"create without permission", FileStep::Create, SystemError::Cause::PermissionDenied, false,
       "vault.qv: the folder that holds it refused a write"},
      {"create finds a file", FileStep::Create, SystemError::Cause::AlreadyExists, false,
       "vault.qv: the temporary file already exists"},
      {"write torn halfway", FileStep::Write, SystemError::Cause::Other, false,
       "vault.qv: the complete file could not be written: injected failure"},
      {"sync", FileStep::Sync, SystemError::Cause::Other, false,
       "vault.qv: the temporary file could not be synced: injected failure"},
      {"close", FileStep::Close, SystemError::Cause::Other, false,
       "vault.qv: the complete file could not be written: injected failure"},
      {"rename", FileStep::Rename, SystemError::Cause::Other, false,
       "vault.qv: the complete file could not be put in place: injected failure"},
      // The rename has happened: the new content is in place.
      {"directory sync", FileStep::SyncDir, SystemError::Cause::Other, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory for each row keeps one failure's remains out of the next.
    TempDir dir;
    const auto target = dir / "vault.qv";
    const auto temp = dir / "vault.qv.new";
    write_file(target, "old content");
    FaultyFiles files;
    files.fail_at(c.step, c.cause);

    auto r =
        write_atomic(files, held(dir), target, "qv.new", bytes_of("the new content"), "vault.qv");
    // A failed directory sync counts as success, since reporting an error would suggest that the
    // old content is still there.
    if (c.succeeds) {
      EXPECT_TRUE(r);
      EXPECT_EQ(read_file(target), "the new content");
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(reason_of(r.error()), c.reason);
      // Only a denied permission yields the separate StoragePermissionsKept variant; the other
      // failures are StorageRefused.
      EXPECT_EQ(r.error().is<api_error::StoragePermissionsKept>(),
                c.cause == SystemError::Cause::PermissionDenied);
      EXPECT_EQ(read_file(target), "old content");
    }
    // Holds for every row, whether the temporary file was renamed, removed after a failure or not
    // created.
    EXPECT_FALSE(std::filesystem::exists(temp));

    // Takes the injected fault away and writes again in the same directory, so anything the failed
    // attempt left behind would show here.
    files.clear();
    ASSERT_TRUE(write_atomic(files, held(dir), target, "qv.new", bytes_of("next"), "vault.qv"));
    EXPECT_EQ(read_file(target), "next");
  }
}

TEST(WriteAtomic, LeftoverTemporaryFileIsReplaced) {
  TempDir dir;
  write_file(dir / "vault.qv", "old");
  // A regular file at the temporary name counts as the remains of a broken write and is removed.
  // The permit is what makes this allowed, as no other holder can be writing it.
  write_file(dir / "vault.qv.new", "torn rem");
  ASSERT_TRUE(write_atomic(system_files(), held(dir), dir / "vault.qv", "qv.new", bytes_of("new"),
                           "vault.qv"));
  EXPECT_EQ(read_file(dir / "vault.qv"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "vault.qv.new"));
}

// Without writing.lock another instance may be writing the same file, and the
// "leftover" temporary file may be its write in progress: nothing is touched.
TEST(WriteAtomic, WithoutAPermitNothingIsTouched) {
  // The three refusals share this beginning and differ only in the cause that follows.
  const std::string not_taken =
      "vault.qv: nothing was written, because writing.lock, which keeps other instances from "
      "writing at the same time, could not be taken: ";
  TempDir dir;
  TempDir other;
  struct Case {
    const char* name;
    WritePermit permit;
    std::string reason;
  };
  // The third permit was granted, but for a different directory. It shows that write_atomic
  // compares the permit's directory with the target and does not merely ask whether a lock is
  // held.
  const Case cases[] = {
      {"outside any operation", WritePermit{}, not_taken + "no operation holds it"},
      {"a directory in the lock's place",
       WritePermit::refused(std::string(kDirectoryInPlaceOfFile)),
       not_taken + "the path is a directory, not a file"},
      {"the lock of another directory", held(other),
       not_taken + "the operation holds that of another data directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written anew for each row, so a row that damaged them cannot affect the next.
    write_file(dir / "vault.qv", "old");
    write_file(dir / "vault.qv.new", "another instance's write in progress");
    auto r =
        write_atomic(system_files(), c.permit, dir / "vault.qv", "qv.new", bytes_of("new"), "vault.qv");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), storage_refused(c.reason));
    EXPECT_EQ(read_file(dir / "vault.qv"), "old");
    // The temporary file must survive too: removing it as stale would destroy the other instance's
    // write.
    EXPECT_EQ(read_file(dir / "vault.qv.new"), "another instance's write in progress");
  }
  // A target in a folder below the locked directory is covered.
  ASSERT_TRUE(write_atomic(system_files(), held(dir), dir / "sessions" / "1.qs", "qs.new",
                           bytes_of("new"), "session"));
}

// A link, directory or other non-regular object planted at the temporary
// name never receives the content and is left alone.
TEST(WriteAtomic, PlantedObjectAtTemporaryNameIsRefused) {
  struct Case {
    const char* name;
    // A lambda without captures converts to this pointer. It returns void, as the ASSERT macros
    // require, and a failed ASSERT inside leaves only the lambda, not the test.
    void (*plant)(const TempDir&);
  };
  // Creating a file through the dangling link would make "missing" appear outside the temporary
  // name. Opening the fifo for writing could block, as nothing reads from it.
  const Case cases[] = {
      {"link to a file", [](const TempDir& d) {
         write_file(d / "elsewhere", "theirs");
         std::filesystem::create_symlink(d / "elsewhere", d / "vault.qv.new");
       }},
      {"dangling link", [](const TempDir& d) {
         std::filesystem::create_symlink(d / "missing", d / "vault.qv.new");
       }},
      {"directory", [](const TempDir& d) { std::filesystem::create_directory(d / "vault.qv.new"); }},
      {"fifo", [](const TempDir& d) { ASSERT_EQ(::mkfifo((d / "vault.qv.new").c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "vault.qv", "old");
    c.plant(dir);
    auto r = write_atomic(system_files(), held(dir), dir / "vault.qv", "qv.new", bytes_of("new"),
                          "vault.qv");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), storage_refused("vault.qv: the temporary file already exists"));
    EXPECT_EQ(read_file(dir / "vault.qv"), "old");
    // symlink_status looks at the link itself. A plain exists call would follow the dangling link
    // and report that nothing is there.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / "vault.qv.new")));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // Only the first row creates this file; it proves that the content was not written through the
    // link.
    if (std::filesystem::exists(dir / "elsewhere")) {
      EXPECT_EQ(read_file(dir / "elsewhere"), "theirs");
    }
  }
}

}  // namespace
}  // namespace quillet
