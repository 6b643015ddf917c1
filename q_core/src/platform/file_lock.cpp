#include "platform/file_lock.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace quillet {

#ifdef _WIN32

namespace {
// Not constexpr: the macro casts an integer to a pointer.
const HANDLE kNoHandle = INVALID_HANDLE_VALUE;
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& path) {
  // A link or junction planted in the lock's place is opened as itself and
  // refused rather than followed, so the lock never creates a file elsewhere.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    CloseHandle(h);
    return std::nullopt;
  }
  OVERLAPPED whole{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    CloseHandle(h);
    return std::nullopt;
  }
  return FileLock(h);
}

void FileLock::close() {
  if (handle_ != kNoHandle) CloseHandle(handle_);
  handle_ = kNoHandle;
}

#else

namespace {
constexpr int kNoHandle = -1;
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& path) {
  // A link planted in the lock's place is refused rather than followed, so the
  // lock never creates a file somewhere else.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return FileLock(fd);
}

void FileLock::close() {
  if (handle_ != kNoHandle) ::close(handle_);
  handle_ = kNoHandle;
}

#endif

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

FileLock::~FileLock() { close(); }

}  // namespace quillet
