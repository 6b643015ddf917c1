/*
 * Takes the lock file of a data directory and pairs it with a write permit; on failure there is no
 * lock and the permit carries the reason.
 */
#include "ops/writing_lock.h"

#include <string>

namespace quillet {

WriterLock lock_writer(FileSystem& fs, const std::optional<std::filesystem::path>& data_dir) {
  if (!data_dir) return {std::nullopt, WritePermit::refused("no data directory is set")};
  if (auto made = fs.make_dirs(*data_dir); !made)
    return {std::nullopt, WritePermit::refused("the data directory could not be created: " +
                                               made.error().message)};
  // The directory must exist by now, as the lock file lies inside it.
  auto file = FileLock::acquire(*data_dir / "writing.lock");
  if (!file) return {std::nullopt, WritePermit::refused(std::move(file.error().message))};
  return {std::move(*file), WritePermit::granted(*data_dir)};
}

}  // namespace quillet
