#include "platform/file_lock.h"

#include "platform/lock_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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
    lock.reset();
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

TEST(FileLock, GivesNothingWhenTheFileCannotBeOpened) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "elsewhere", dir / "link");
  struct Case {
    const char* name;
    std::filesystem::path path;
  };
  const Case cases[] = {
      {"missing directory", dir / "missing" / "writing.lock"},
      {"a directory in its place", dir / "folder"},
      {"a link in its place", dir / "link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(FileLock::acquire(c.path).has_value());
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

}  // namespace
}  // namespace quillet
