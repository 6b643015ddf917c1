// The cross-process lock of a data directory: an exclusive lock on the file
// "writing.lock" in it, held while an operation runs.
#pragma once

#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "vault/write_permit.h"

#include <filesystem>
#include <optional>

namespace quillet {

struct WriterLock {
  std::optional<FileLock> file;  // closing it releases the lock
  // Granted only while `file` holds the lock; otherwise it says why not.
  WritePermit permit;
};

// Makes the directory if needed and waits for the lock. Without a directory,
// or when the directory, the file or the lock fails, the operation runs
// without the cross-process lock: it may read, and every write it tries is
// refused with the reason kept in the permit.
WriterLock lock_writer(FileSystem& fs, const std::optional<std::filesystem::path>& data_dir);

}  // namespace quillet
