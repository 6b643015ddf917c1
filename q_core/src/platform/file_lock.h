// An exclusive lock on a whole file that other processes honour, held for the
// life of the object; it serialises instances that share a data directory.
#pragma once

#include "platform/file_system.h"

#include <filesystem>

namespace quillet {

class FileLock {
public:
  // Opens the file (created owner-only when missing, never truncated)
  // and waits until the lock is granted. Fails when the file cannot be opened
  // or locked, naming a directory or link that stands in its place.
  static SystemResult<FileLock> acquire(const std::filesystem::path& path);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // Closing the file releases the lock.
  ~FileLock();

private:
#ifdef _WIN32
  using Handle = void*;
#else
  using Handle = int;
#endif
  explicit FileLock(Handle h) : handle_(h) {}
  void close();

  Handle handle_;
};

}  // namespace quillet
