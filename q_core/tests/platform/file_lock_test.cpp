#include "platform/file_lock.h"

#include "platform/lock_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace quillet {
namespace {

using testing::locked_elsewhere;

TEST(FileLock, HoldsTheWholeFileUntilDestroyed) {
  testing::TempDir dir;
  const auto path = dir / "writing.lock";
  {
    auto lock = FileLock::acquire(path);
    ASSERT_TRUE(lock.has_value());
    EXPECT_TRUE(locked_elsewhere(path));
    FileLock moved = std::move(*lock);
    lock = std::unexpected(SystemError{});  // drops the moved-from lock
    EXPECT_TRUE(locked_elsewhere(path));
  }
  EXPECT_FALSE(locked_elsewhere(path));
}

TEST(FileLock, NeverTruncatesAnExistingFile) {
  testing::TempDir dir;
  testing::write_file(dir / "writing.lock", "kept");
  ASSERT_TRUE(FileLock::acquire(dir / "writing.lock").has_value());
  EXPECT_EQ(testing::read_file(dir / "writing.lock"), "kept");
}

// Like every file of the data directory, the lock is its owner's alone,
// whatever the process's umask, and one an older version made for all to
// read is narrowed.
TEST(FileLock, IsItsOwnersAlone) {
  struct Case {
    const char* name;
    std::optional<std::filesystem::perms> before;  // nothing: no file yet
  };
  const Case cases[] = {
      {"made new", std::nullopt},
      {"made readable to all before", std::filesystem::perms(0644)},
      {"made open to all before", std::filesystem::perms(0666)},
  };
  const mode_t umask_before = ::umask(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const auto path = dir / "writing.lock";
    if (c.before) {
      testing::write_file(path, "");
      std::filesystem::permissions(path, *c.before);
    }
    ASSERT_TRUE(FileLock::acquire(path).has_value());
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
  }
  ::umask(umask_before);
}

// The failure says what stands in the lock's place, for the sentence that
// refuses every write of the operation.
TEST(FileLock, FailsWhenTheFileCannotBeOpenedAndSaysWhy) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "elsewhere", dir / "link");
  struct Case {
    const char* name;
    std::filesystem::path path;
    std::string_view message;
  };
  const Case cases[] = {
      {"missing directory", dir / "missing" / "writing.lock", "No such file or directory"},
      {"a directory in its place", dir / "folder", kDirectoryInPlaceOfFile},
      {"a link in its place", dir / "link", kLinkInPlaceOfFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto lock = FileLock::acquire(c.path);
    ASSERT_FALSE(lock.has_value());
    EXPECT_EQ(lock.error().message, c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

}  // namespace
}  // namespace quillet
