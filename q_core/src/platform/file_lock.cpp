#include "platform/file_lock.h"

#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <sddl.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillet {
namespace {

std::unexpected<SystemError> refusal(std::string message) {
  return std::unexpected(SystemError{SystemError::Cause::Other, std::move(message)});
}

}  // namespace

#ifdef _WIN32

namespace {

// Not constexpr: the macro casts an integer to a pointer.
const HANDLE kNoHandle = INVALID_HANDLE_VALUE;

std::unexpected<SystemError> failure(DWORD err) {
  return refusal(std::system_category().message(static_cast<int>(err)));
}

}  // namespace

SystemResult<FileLock> FileLock::acquire(const std::filesystem::path& path) {
  // A lock made here lets only its owner in, as every file of the data
  // directory does.
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kOwnerOnlySddl, SDDL_REVISION_1, &sd,
                                                            nullptr))
    return failure(GetLastError());
  SECURITY_ATTRIBUTES owner_only{sizeof(SECURITY_ATTRIBUTES), sd, FALSE};
  // A link or junction planted in the lock's place is opened as itself and
  // refused rather than followed, so the lock never creates a file elsewhere.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &owner_only,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  const DWORD open_err = GetLastError();
  LocalFree(sd);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = open_err;
    // A directory is not opened without backup semantics: say what stands there.
    const DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return refusal(std::string(kDirectoryInPlaceOfFile));
    return failure(err);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) {
    const DWORD err = GetLastError();
    CloseHandle(h);
    return failure(err);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    CloseHandle(h);
    return refusal(std::string(kLinkInPlaceOfFile));
  }
  OVERLAPPED whole{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    const DWORD err = GetLastError();
    CloseHandle(h);
    return failure(err);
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
constexpr mode_t kOwnerOnlyFile = 0600;

std::unexpected<SystemError> failure(int err) {
  return refusal(std::generic_category().message(err));
}

}  // namespace

SystemResult<FileLock> FileLock::acquire(const std::filesystem::path& path) {
  // A link planted in the lock's place is refused rather than followed, so the
  // lock never creates a file somewhere else.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnlyFile);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == EISDIR) return refusal(std::string(kDirectoryInPlaceOfFile));
    if (errno == ELOOP) return refusal(std::string(kLinkInPlaceOfFile));
    return failure(errno);
  }
  // Every file of the data directory is its owner's alone; a lock that an
  // older version made readable to others is narrowed. Failing to is no
  // reason to go without the lock.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != kOwnerOnlyFile)
    (void)::fchmod(fd, kOwnerOnlyFile);
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    return failure(err);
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
