// The cross-process lock of a data directory: an exclusive lock on the file
// "writing.lock" in it, held while an operation runs.
#pragma once

#include "platform/file_lock.h"
#include "platform/file_system.h"

#include <filesystem>
#include <optional>

namespace quillet {

// Makes the directory if needed and waits for the lock. Nothing without a
// directory, and nothing when the directory, the file or the lock fails: the
// operation then runs without the cross-process lock, and no error of this
// step ever reaches it.
std::optional<FileLock> lock_writer(FileSystem& fs,
                                    const std::optional<std::filesystem::path>& data_dir);

}  // namespace quillet
